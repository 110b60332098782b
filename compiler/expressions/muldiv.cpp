// Multiplication, division, MOD and shifts: shifts and masks for constant
// powers of two, the 16 by 16 bit hardware multiply, and the run-time
// routines for everything wider.

#include "muldiv.h"

#include <cstdint>
#include <string>

#include "buffer.h"
#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "keepvalue.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "workdef.h"

namespace {

std::int32_t SizeOf(const TTypeDesc* type) { return type != nullptr ? type->Size : 0; }

// The value is used at more than 16 bits: the upper word of a product or a
// quotient counts.
bool WideContext()
{
    return SizeOf(Work.CurrentTarget) > 2;
}

bool IsSignedType(const TTypeDesc* type)
{
    return type != nullptr && (type->Kind == tyInteger || type->Kind == tyLongint || type->Kind == tySubrange);
}

// A pending minus or NOT makes any value possibly negative.
bool MayBeNegative(const TExprNode* operand)
{
    if (operand->Pending != 0)
        return true;
    if (IsIntegerConst(operand))
        return operand->Value.IntValue < 0;
    const TTypeDesc* type = operand->ExprType;
    if (type == nullptr)
        return false;
    switch (type->Kind) {
    case tyInteger: case tyLongint: return true;
    case tySubrange: return type->Low.IntValue < 0;
    default: return false;
    }
}

// A 16-bit value that mulxs.w would read as negative although it is not.
bool MayExceedInteger(const TExprNode* operand)
{
    if (IsIntegerConst(operand))
        return operand->Value.IntValue > 32767;
    const TTypeDesc* type = operand->ExprType;
    if (type == nullptr)
        return false;
    return type->Kind == tyWord || (type->Kind == tySubrange && type->High.IntValue > 32767);
}

// Neither signed multiply nor unsigned multiply of the two words gives the
// 32-bit product: an operand above 32767 and an operand (the same one with
// a pending minus) possibly negative.
bool MixedSignProduct(const TExprNode* node)
{
    return (MayExceedInteger(node->Left) || MayExceedInteger(node->Right)) &&
           (MayBeNegative(node->Left) || MayBeNegative(node->Right));
}

int PowerOfTwoExponent(std::int32_t c)
{
    int n = 0;
    while (c > 1) {
        c /= 2;
        ++n;
    }
    return n;
}

bool IsPowerOfTwoConst(const TExprNode* operand)
{
    return IsIntegerConst(operand) && IsSmallPowerOfTwo(operand->Value.IntValue);
}

bool IsLastLine(std::string_view opcodes, const TOperandText& reg, bool inOperand2)
{
    if (Work.LineCount == 0)
        return false;
    const TAsmLine& line = ReadLine(Work.LineCount - 1);
    if (line.Opcode.empty() || !TextContains(opcodes, line.Opcode))
        return false;
    return inOperand2 ? line.Operand2 == reg.view() : line.Operand1 == reg.view();
}

// The width at which a shift of reg finds the whole value: a product or a
// byte masked to a long fills 32 bits; an extension just made for a value
// that is used at 16 bits only is left out.
std::string_view ShiftWidth(const TOperandText& reg, const TTypeDesc* t)
{
    if (IsLastLine("mulxu.w|mulxs.w", reg, true))
        return ".l";
    if (IsLastLine("extu.l|exts.l", reg, false)) {
        if (WideContext())
            return ".l";
        MakeNop(Work.LineCount - 1);
        return ".w";
    }
    if (IsLastLine("and.l", reg, true))
        return ".l";
    return t->Size == 4 ? ".l" : ".w";
}

// A negative dividend gets c - 1 added before the arithmetic shift, so the
// quotient rounds toward zero as the run-time routine and the folder do.
void RoundTowardZero(const TOperandText& reg, std::string_view width, std::int32_t c)
{
    const std::string skip = NewLocalLabel();
    EmitInstruction(std::string("cmp") + std::string(width), "#0", reg);
    EmitInstruction("bpl", skip, "");
    EmitInstruction(std::string("add") + std::string(width), "#" + std::to_string(c - 1), reg);
    DefineLabel(false, skip);
}

void PushLong(const TOperandText& reg)
{
    EmitInstruction("mov.l", reg, "@-sp");
    ReleaseRegister(reg);
}

// The two operands pushed as longs, left first, and the routine called;
// the result is in r0.
void CallLongRoutine(TExprNode* node, std::string_view routine)
{
    FlushAddressCache();
    ReleaseUnlockedRegisters();
    PushLong(CompileToRegister(node->Left, Work.LongintType));
    PushLong(CompileToRegister(node->Right, Work.LongintType));
    EmitInstruction("bsr", routine, "");
}

void FinishCall(TExprNode*& slot)
{
    FlushAddressCache();
    ReleaseUnlockedRegisters();
    MakeRegisterLeaf(slot, "r0", Work.LongintType);
}

// x MOD y for a 4-byte y, which "\mod" cannot take: x - (x DIV y) * y.
// x and y are each evaluated once and kept on the stack below the
// arguments of "\div".
void ModByLongDivisor(TExprNode*& slot)
{
    TExprNode* node = slot;
    FlushAddressCache();
    ReleaseUnlockedRegisters();
    PushLong(CompileToRegister(node->Left, Work.LongintType));
    const TOperandText y = CompileToRegister(node->Right, Work.LongintType);
    EmitInstruction("mov.l", y, "@-sp");
    TOperandText x;
    AllocRegister(x);
    EmitInstruction("mov.l", "@(4,sp)", x);
    PushLong(x);
    PushLong(y);
    EmitInstruction("bsr", "\\div", "");
    // Stack: x, y; r0 = x DIV y.
    EmitInstruction("mov.l", "r0", "@-sp");
    EmitInstruction("bsr", "\\mul", "");
    // Stack: x; r0 = (x DIV y) * y.
    MarkRegisterInUse(0);
    TOperandText rest;
    AllocRegister(rest);
    EmitInstruction("mov.l", "@sp+", rest);
    EmitInstruction("sub.l", "r0", rest);
    ReleaseRegister("r0");
    FlushAddressCache();
    MakeRegisterLeaf(slot, rest, Work.LongintType);
}

// shll.w by a constant 5 to 15 (3 and 4 on the H8/300H): one multiply by
// 2 to the power n; the 32-bit product makes the node a LONGINT.
void ShiftLeftByMultiply(const TOperandText& reg, std::int64_t n)
{
    TOperandText factor;
    AllocRegister(factor);
    EmitInstruction("mov.w", "#" + std::to_string(std::int64_t{1} << n), factor);
    EmitInstruction("mulxu.w", factor, reg);
    ReleaseRegister(factor);
}

// The word rules of a left shift by a constant; true when the multiply
// form was used.
bool ShiftWordLeft(const TOperandText& reg, std::int64_t n)
{
    if ((n == 3 || n == 4) && !Work.CpuIs2000) {
        ShiftLeftByMultiply(reg, n);
        return true;
    }
    if (n >= 5 && n <= 15) {
        ShiftLeftByMultiply(reg, n);
        return true;
    }
    if (n == 16)
        EmitInstruction("xor.w", reg, reg);
    else
        EmitShiftByConstant("shll.w", reg, n);
    return false;
}

// The count in a register at its own width; the value is shifted one bit
// per pass.  The count is tested before the first pass, so 0 shifts
// nothing whatever line came before.
void EmitShiftLoop(std::string_view opcode, const TOperandText& reg, const TOperandText& count,
                   std::string_view countSuffix)
{
    const std::string pass = NewLocalLabel();
    const std::string test = NewLocalLabel();
    EmitInstruction(std::string("cmp") + std::string(countSuffix), "#0", count);
    EmitInstruction("bra", test, "");
    DefineLabel(false, pass);
    EmitInstruction(opcode, "#1", reg);
    EmitInstruction(std::string("dec") + std::string(countSuffix), "#1", count);
    DefineLabel(false, test);
    EmitInstruction("bne", pass, "");
}

// The shift count clamped to the width: beyond it every bit is out.
std::int64_t ClampedCount(std::int32_t n, std::string_view suffix)
{
    const std::int64_t bits = suffix == ".b" ? 8 : suffix == ".w" ? 16 : 32;
    return n < 0 || n > bits ? bits : n;
}

} // namespace

bool MultiplyCallsRoutine(const TExprNode* node)
{
    if (SizeOf(node->Left->ExprType) > 2 || SizeOf(node->Right->ExprType) > 2)
        return true;
    return MixedSignProduct(node);
}

void CompileMultiply(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (IsConstLeaf(node->Left))
        SwapOperands(node);
    const std::int32_t leftSize = SizeOf(node->Left->ExprType);
    const std::int32_t rightSize = SizeOf(node->Right->ExprType);
    if (Work.CurrentTarget != nullptr && leftSize == Work.CurrentTarget->Size &&
        IsPowerOfTwoConst(node->Right)) {
        ShiftForPowerOfTwo(slot, node->ExprType, "shal");
    } else if (leftSize == 1 && rightSize == 1 &&
               !(WideContext() && (MayBeNegative(node->Left) || MayBeNegative(node->Right)))) {
        CompileMulx("mulxu.w", slot);
    } else if (leftSize <= 2 && rightSize <= 2) {
        // At 16 bits both multiplies give the same low word; a wider use
        // needs the one that reads the operands as they are.
        if (WideContext() && MixedSignProduct(node))
            CallMulRoutine(slot);
        else if (WideContext() && (MayExceedInteger(node->Left) || MayExceedInteger(node->Right)))
            CompileMulx("mulxu.w", slot);
        else if (WideContext() && (MayBeNegative(node->Left) || MayBeNegative(node->Right)))
            CompileMulx("mulxs.w", slot);
        else
            CompileMulx(Work.CurrentTarget == Work.AddressType ? "mulxu.w" : "mulxs.w", slot);
    } else {
        CallMulRoutine(slot);
    }
}

void CompileMulx(std::string_view opcode, TExprNode*& slot)
{
    TExprNode* node = slot;
    const TOperandOrder order = OperandOrder(node, false);
    const auto compileLeft = [&] { return CompileToRegister(node->Left, Work.IntegerType); };
    const auto compileRight = [&] { return CompileToRegister(node->Right, Work.IntegerType); };
    TOperandText first;
    TOperandText second;
    if (order.RightFirst)
        CompileOperandsInOrder(order, kmHoldUntilCall, false, compileRight, compileLeft, first, second);
    else
        CompileOperandsInOrder(order, kmHoldUntilCall, false, compileLeft, compileRight, first, second);
    // The product is made in the second register, but in the saved one's
    // (the value may come back from the stack) when both call.
    const TOperandText a = order.SecondCalls ? second : first;
    const TOperandText b = order.SecondCalls ? first : second;
    EmitInstruction(opcode, a, b);
    ReleaseRegister(a);
    MakeRegisterLeaf(slot, b, Work.LongintType);
}

void CallMulRoutine(TExprNode*& slot)
{
    CallLongRoutine(slot, "\\mul");
    FinishCall(slot);
}

void CompileDiv(TExprNode*& slot)
{
    // A byte or WORD with a pending minus or NOT is shifted as the signed
    // value only when a wider signed type holds it; otherwise the routine
    // divides the negated long.
    const TExprNode* left = slot->Left;
    const TTypeDesc* t = slot->ExprType;
    const bool widened = IsSignedType(t) && SizeOf(t) > SizeOf(left->ExprType);
    const bool negatedUnsigned = left->Pending != 0 && !IsSignedType(left->ExprType) && !widened;
    if (IsPowerOfTwoConst(slot->Right) && !negatedUnsigned)
        ShiftForPowerOfTwo(slot, slot->ExprType, "shar");
    else
        CallDivRoutine(slot);
}

void CallDivRoutine(TExprNode*& slot)
{
    const bool zero = IsIntegerConst(slot->Right) && slot->Right->Value.IntValue == 0;
    CallLongRoutine(slot, "\\div");
    if (zero)
        CompileError(ecDivisionByZero);
    FinishCall(slot);
}

void CompileMod(TExprNode*& slot)
{
    // A mask gives the remainder of a value that is never negative; a
    // negative dividend keeps its sign through "\mod".
    if (IsPowerOfTwoConst(slot->Right) && !MayBeNegative(slot->Left))
        ModPowerOfTwo(slot);
    else
        CallModRoutine(slot);
}

void ModPowerOfTwo(TExprNode*& slot)
{
    TExprNode* node = slot;
    TTypeDesc* own = node->Left->ExprType;
    std::int32_t mask = node->Right->Value.IntValue - 1;
    // A byte was loaded into the low byte only: the bits above it are not its own.
    if (SizeOf(own) == 1 && mask > 255)
        mask = 255;
    const TOperandText reg = CompileToRegister(node->Left, own);
    EmitInstruction("and.l", "#" + std::to_string(mask), reg);
    MakeRegisterLeaf(slot, reg, Work.LongintType);
}

void CallModRoutine(TExprNode*& slot)
{
    TExprNode* node = slot;
    const TExprNode* right = node->Right;
    // "\mod" takes a word divisor, which it may read as signed: a long
    // divisor, and one that may lie in 32768..65535, go through "\div".
    // A constant above 65535 stays, to be refused as no INTEGER.
    const bool longDivisor = !IsConstLeaf(right) && SizeOf(right->ExprType) == 4;
    const bool highWord = MayExceedInteger(right) && !(IsIntegerConst(right) && right->Value.IntValue > 65535);
    if (longDivisor || highWord) {
        ModByLongDivisor(slot);
        return;
    }
    const bool zero = IsIntegerConst(node->Right) && (node->Right->Value.IntValue & 0xFFFF) == 0;
    FlushAddressCache();
    ReleaseUnlockedRegisters();
    PushLong(CompileToRegister(node->Left, Work.LongintType));
    const TOperandText divisor = CompileToRegister(node->Right, Work.IntegerType);
    EmitInstruction("mov.w", divisor, "@-sp");
    ReleaseRegister(divisor);
    EmitInstruction("bsr", "\\mod", "");
    if (zero)
        CompileError(ecDivisionByZero);
    FinishCall(slot);
}

void ShiftForPowerOfTwo(TExprNode*& slot, TTypeDesc* t, std::string_view stem)
{
    TExprNode* node = slot;
    const bool division = stem == "shar";
    // A quotient is taken of the whole dividend, never of a cut one.
    if (division && SizeOf(node->Left->ExprType) > SizeOf(t))
        t = node->Left->ExprType;
    const bool signedDividend = division && MayBeNegative(node->Left);
    const std::int32_t c = node->Right->Value.IntValue;
    const TOperandText reg = CompileToRegister(node->Left, t);
    std::string_view width = ShiftWidth(reg, t);
    std::string opcode(stem);
    if (division && !signedDividend) {
        // Never negative: a logical shift, at the byte's own width for a byte.
        opcode = "shlr";
        if (t->Size == 1 && width == ".w")
            width = ".b";
    }
    if (signedDividend)
        RoundTowardZero(reg, width, c);
    EmitShiftByConstant(opcode + std::string(width), reg, PowerOfTwoExponent(c));
    MakeRegisterLeaf(slot, reg, t);
}

void CompileShift(std::string_view stem, TExprNode*& slot)
{
    TExprNode* node = slot;
    TTypeDesc* type = node->ExprType;
    const std::string_view suffix = NodeSizeSuffix(node);
    const std::string opcode = std::string(stem) + std::string(suffix);
    if (IsConstLeaf(node->Right)) {
        const std::int32_t n = node->Right->Value.IntValue;
        const TOperandText reg = CompileToRegister(node->Left, type);
        const std::int64_t count = ClampedCount(n, suffix);
        if (opcode == "shll.w" && ShiftWordLeft(reg, count))
            type = Work.LongintType;
        else if (opcode != "shll.w")
            EmitShiftByConstant(opcode, reg, count);
        MakeRegisterLeaf(slot, reg, type);
        return;
    }
    // A count that calls a subroutine is compiled while nothing else is
    // held in a register, or the shifted value is saved across its calls.
    TTypeDesc* countType = node->Right->ExprType;
    const TOperandOrder order = OperandOrder(node, false);
    const auto compileValue = [&] { return CompileToRegister(node->Left, type); };
    const auto compileCount = [&] { return CompileToRegister(node->Right, countType); };
    TOperandText reg;
    TOperandText count;
    CompileLeftAndRight(order, kmHoldUntilCall, SizeOf(type) == 4, compileValue, compileCount, reg, count);
    EmitShiftLoop(opcode, reg, count, SizeSuffix(SizeOf(countType)));
    ReleaseRegister(count);
    MakeRegisterLeaf(slot, reg, type);
}
