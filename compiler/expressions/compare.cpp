// Comparisons: the outcome of a relation left in the condition flags.  The
// form is chosen by the operand types; "cmp" R,L sets the flags for L
// minus R, so the relation reads as left relation right.

#include "compare.h"

#include <charconv>
#include <string>

#include "buffer.h"
#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "foldrules.h"
#include "intops.h"
#include "keepvalue.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

bool HasKind(const TExprNode* node, TTypeKind kind)
{
    return node != nullptr && node->ExprType != nullptr && node->ExprType->Kind == kind;
}

bool ConstantIsTrue(const TConstValue& value)
{
    return value.Kind == ckInteger ? value.IntValue != 0 : value.Ord != 0;
}

bool IsStringOperand(const TExprNode* node) { return HasKind(node, tyString); }

std::string Sized(std::string_view stem, std::int32_t size)
{
    return std::string(stem) + std::string(SizeSuffix(size));
}

// A frame slot "@(d,fp)" with an even displacement d: the length byte and
// the first character can be read as one word.
bool IsEvenFrameSlot(std::string_view s)
{
    std::int64_t d = 0;
    return FrameDisplacement(s, d) && d % 2 == 0;
}

// A string leaf whose text is a designator of memory (not a constant, a
// call or a value already compiled).
bool IsStringDesignator(const TExprNode* node)
{
    return node->IsLeaf != 0 && (node->Mode == omVariable || node->Mode == omParameter);
}

// ------------------------------------------------------ single-bit tests

// Reads the "#" and decimal operand of an "and" line.
bool DecimalMask(std::string_view operand, std::int64_t& m)
{
    if (operand.size() < 2 || operand[0] != '#')
        return false;
    const auto [end, ec] = std::from_chars(operand.data() + 1, operand.data() + operand.size(), m);
    return ec == std::errc() && end == operand.data() + operand.size();
}

// P loads R from a memory operand beginning with "@": the load is cut to
// the byte or word that holds the bit, and a byte reached without a
// displacement is tested in memory.
void MemoryBitTest(int p, int a, std::int64_t m, const TOperandText& bit)
{
    TAsmLine& load = Line(p);
    TAsmLine& test = Line(a);
    const char s = load.Opcode.size() > 4 ? load.Opcode[4] : 'b';
    const int b = Log2(static_cast<std::uint32_t>(m));
    if (s == 'l') {
        if (b >= 8 && b <= 15) {
            TOperandText displaced;
            DisplaceOperand(load.Operand1, 2, displaced);
            load.Opcode = "mov.b";
            load.Operand1 = displaced;
        } else if (b >= 16 && b <= 23) {
            load.Opcode = "mov.w";
        } else if (b >= 24) {
            load.Opcode = "mov.b";
        }
    } else if (s == 'w' && m > 255) {
        load.Opcode = "mov.b";
    }
    test.Opcode = "btst";
    test.Operand1 = bit;
    if (load.Opcode == "mov.b" && load.Operand1.size() > 1 && load.Operand1[1] != '(') {
        test.Operand2 = load.Operand1;
        MakeNop(p);
    }
}

// P loads R from an absolute address S: the address goes into the register
// and the byte of S that holds the bit is tested in memory.
void AbsoluteBitTest(int p, int a, std::int64_t m, const TOperandText& bit)
{
    TAsmLine& load = Line(p);
    TAsmLine& test = Line(a);
    const char s = load.Opcode.size() > 4 ? load.Opcode[4] : 'b';
    const int size = s == 'l' ? 4 : s == 'w' ? 2 : 1;
    // Big-endian: bits 0..7 are in the last byte.
    const int byteOffset = size - 1 - Log2(static_cast<std::uint32_t>(m)) / 8;
    TOperandText address = load.Operand1;
    if (byteOffset > 0)
        DisplaceOperand(load.Operand1, byteOffset, address);
    if (Work.CpuIs2000) {
        MakeNop(a);
        load.Opcode = "btst";
        load.Operand1 = bit;
        load.Operand2 = address;
        return;
    }
    const TOperandText reg = load.Operand2;
    load.Opcode = "mov.l";
    load.Operand1 = "#" + address.str();
    test.Opcode = "btst";
    test.Operand1 = bit;
    test.Operand2 = "@" + reg.str();
}

// After an "and" with a one-bit mask whose compare with 0 the on-emit
// rules dropped: the bit is tested with "btst".  Only = and <> may use it:
// "btst" sets Z alone.
void TrySingleBitRewrite(char x, std::int32_t compareSize, TToken relation)
{
    if (relation != tkEqual && relation != tkNotEqual)
        return;
    const int a = Work.LineCount - 1;
    if (a < 0)
        return;
    TAsmLine& andLine = Line(a);
    std::int64_t m = 0;
    if (andLine.Opcode != std::string("and.") + x || !DecimalMask(andLine.Operand1, m) ||
        !IsPowerOfTwo(x == 'b', m))
        return;
    if (x == 'b')
        m &= 0xFF;
    const TOperandText r = andLine.Operand2;
    TOperandText bit;
    BitNumberOperand(m, bit);
    const bool wide = compareSize != 1;
    auto testRegister = [&](bool keepWhenHigh) {
        if (keepWhenHigh && m > 255)
            return;
        andLine.Opcode = "btst";
        andLine.Operand1 = bit;
    };
    if (a == 0) {
        testRegister(wide);
        return;
    }
    const TAsmLine& p = ReadLine(a - 1);
    const bool move = p.Opcode.view().substr(0, 4) == "mov.";
    if (p.Opcode == "bsr")
        testRegister(wide);
    else if (move && p.Operand1.size() > 0 && p.Operand1[0] == '@' && p.Operand2 == r)
        MemoryBitTest(a - 1, a, m, bit);
    else if (move && p.Operand2.size() > 0 && p.Operand2[0] == '@' && p.Operand1 == r)
        testRegister(true);
    else if (move && p.Operand2 == r && OperandKind(p.Operand1) == ocOther)
        AbsoluteBitTest(a - 1, a, m, bit);
    else
        testRegister(wide);
}

} // namespace

void CompileComparison(TExprNode*& slot, TCompareResult& result)
{
    const TExprNode* left = slot->Left;
    const TTypeKind kind = left->ExprType != nullptr ? left->ExprType->Kind : tyRecord;
    switch (kind) {
    case tyChar:
        if (IsStringOperand(slot->Right))
            CompareStringWithChar(slot, result);
        else
            CompileIntegerComparison(slot, result);
        break;
    case tyInteger:
    case tyByte:
    case tyWord:
    case tyLongint:
    case tyAddress:
    case tyEnum:
    case tySubrange:
        if (HasKind(slot->Right, tyReal))
            CompareReals(slot, result);
        else
            CompileIntegerComparison(slot, result);
        break;
    case tyBoolean:
    case tyPointer:
        CompileIntegerComparison(slot, result);
        break;
    case tyReal:
        CompareReals(slot, result);
        break;
    case tyString:
        StringComparison(slot, result);
        break;
    default:
        CompileError(ecUndefinedIdentifier);
    }
    DisposeExpression(slot);
}

void CompileIntegerComparison(TExprNode*& slot, TCompareResult& result)
{
    TExprNode* node = slot;
    if (IsConstLeaf(node->Left))
        SwapOperands(node);
    result.ResultKind = omFlags;
    result.BranchOp = node->Op;
    // The node's TargetType is the type its BOOLEAN value is wanted in (a
    // BOOLEAN formal, the operand of an AND): it says nothing of the width
    // the operands are compared at, which is theirs alone.
    TTypeDesc* wanted = node->TargetType;
    node->TargetType = nullptr;
    TTypeDesc* type = OperationType(node);
    node->TargetType = wanted;
    const bool rightCalls = TreeHasCall(node->Right);
    const TOperandOrder order = OperandOrder(node, false);
    const auto compileLeft = [&] { return CompileToRegister(node->Left, type); };
    const auto compileRight = [&] { return CompileExpression(node->Right, type); };
    TOperandText left;
    TOperandText right;
    // A saved left operand comes back at the comparison's width.
    CompileLeftAndRight(order, kmLock, type->Size == 4, compileLeft, compileRight, left, right);
    EmitInstruction(Sized("cmp", type->Size), right, left);
    if (!rightCalls) {
        for (const char x : {'b', 'w', 'l'})
            TrySingleBitRewrite(x, type->Size, node->Op);
    }
    ReleaseRegister(right);
    DisposeExpression(slot);
}

void CompareReals(TExprNode*& slot, TCompareResult& result)
{
    TExprNode* node = slot;
    CompileExpression(node->Left, Work.RealType);
    CompileExpression(node->Right, Work.RealType);
    EmitInstruction("bsr", RealCompareRoutine(node), "");
    result.ResultKind = omFlags;
    result.BranchOp = tkNotEqual;
    DisposeExpression(slot);
}

TOperandText RealCompareRoutine(const TExprNode* node)
{
    switch (node->Op) {
    case tkEqual: return "\\xeqy";
    case tkNotEqual: return "\\xney";
    case tkLess: return "\\xlty";
    case tkLessEqual: return "\\xley";
    case tkGreater: return "\\xgty";
    case tkGreaterEqual: return "\\xgey";
    default: CompileError(ecNoRealCompare);
    }
}

void StringComparison(TExprNode*& slot, TCompareResult& result)
{
    TExprNode* node = slot;
    if (IsEmptyStringConst(node->Left))
        SwapOperands(node);
    if (IsEmptyStringConst(node->Right)) {
        CompareWithEmptyString(node, result);
    } else if (HasKind(node->Right, tyChar)) {
        SwapOperands(node);
        CompareStringWithChar(slot, result);
    } else {
        CompareStrings(node, result);
    }
    DisposeExpression(slot);
}

void CompareWithEmptyString(TExprNode* node, TCompareResult& result)
{
    TOperandText r;
    if (node->Left->IsLeaf != 0 && node->Left->Mode != omCall) {
        LoadVariable(node->Left, "mov.b", r);
        // A reused register carries no flags of its own.
        EmitInstruction("cmp.b", "#0", r);
    } else {
        CompileExpression(node->Left, node->Left->ExprType);
        AllocRegister(r);
        EmitInstruction("mov.b", "@sp", r);
        EmitInstruction("add.l", "#256", "sp");
        EmitInstruction("cmp.b", "#0", r);
        ReleaseUnlockedRegisters();
    }
    ReleaseRegister(r);
    result.ResultKind = omFlags;
    // The length byte may be 128 or more: a signed relation on it would read
    // a long string as shorter than none.  > and <= need only the Z flag.
    result.BranchOp = node->Op == tkGreater ? tkNotEqual : node->Op == tkLessEqual ? tkEqual : node->Op;
    result.Unsigned = true;
}

void CompareStringWithChar(TExprNode*& slot, TCompareResult& result)
{
    TExprNode* node = slot;
    TOperandText r;
    if (IsStringDesignator(node->Right)) {
        AllocRegister(r);
        TOperandText s;
        CompileDesignator(node->Right, s);
        if (IsEvenFrameSlot(s)) {
            EmitInstruction("mov.w", s, r);
        } else {
            EmitInstruction("mov.b", s, r);
            EmitShiftByConstant("shll.w", r, 8);
            TOperandText next;
            DisplaceOperand(s, 1, next);
            EmitInstruction("mov.b", next, r);
        }
        if (s != r)
            ReleaseRegister(s);
    } else {
        // A constant, a call or a concatenation: read from its temporary.
        CompileExpression(node->Right, Work.StringType);
        AllocRegister(r);
        EmitInstruction("mov.w", "@sp", r);
        EmitInstruction("add.l", "#256", "sp");
    }
    const bool leftCalls = TreeHasCall(node->Left);
    TKeptValue kept;
    KeepValue(kept, r, leftCalls, leftCalls ? kmHoldUntilCall : kmLock);
    const TOperandText c = CompileExpression(node->Left, Work.IntegerType);
    // The value brought back from the stack must not take c's register.
    if (leftCalls)
        LockRegister(c);
    TakeBackValue(kept, r, false);
    if (leftCalls)
        UnlockRegister(c);
    if (!c.empty() && c[0] == '#') {
        EmitInstruction("cmp.w", c.str() + "+256", r);
    } else {
        EmitInstruction("or.w", "#h'0100", c);
        EmitInstruction("cmp.w", c, r);
        ReleaseRegister(c);
    }
    result.ResultKind = omFlags;
    result.BranchOp = node->Op;
    DisposeExpression(slot);
}

void CompareStrings(TExprNode* node, TCompareResult& result)
{
    CompileExpression(node->Left, node->Left->ExprType);
    CompileExpression(node->Right, node->Right->ExprType);
    EmitInstruction("bsr", RealCompareRoutine(node).str() + "s", "");
    result.ResultKind = omFlags;
    result.BranchOp = tkNotEqual;
}

void TestLeaf(TExprNode*& slot)
{
    if (slot->Mode == omCall)
        CompileTree(slot);      // the call leaf becomes its result's leaf
    switch (slot->Mode) {
    case omConstant: {
        TOperandText r;
        AllocRegister(r);
        if (ConstantIsTrue(slot->Value))
            EmitInstruction("mov.w", "#1", r);
        else
            EmitInstruction("xor.w", r, r);
        break;
    }
    case omFlags:
        // ODD: the mask left the flags set.
        break;
    case omRegister: {
        // A call result sets its own flags.
        TOperandText r;
        RegisterName(slot->RegNumber, r);
        EmitInstruction(Sized("cmp", slot->RegSize), "#0", r);
        break;
    }
    case omTypeCast:
        CompileError(ecTestTypeCast);
    default: {
        const std::string suffix(NodeSizeSuffix(slot));
        TOperandText r;
        LoadVariable(slot, "mov" + suffix, r);
        // A reused register carries no flags of its own; the compare is
        // dropped when the load set them.
        EmitInstruction("cmp" + suffix, "#0", r);
        break;
    }
    }
    DisposeExpression(slot);
}
