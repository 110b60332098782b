// Integer operators: + - AND OR XOR, the operation width and the order in
// which the two operands are evaluated.

#include "intops.h"

#include <string>

#include "branches.h"
#include "buffer.h"
#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "keepvalue.h"
#include "labels.h"
#include "muldiv.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// The current target type when it is an integer type the operation can be
// widened to; nil for a REAL, BOOLEAN, pointer or structured target, whose
// operators compute in their own types and are converted afterwards.
TTypeDesc* IntegerTarget()
{
    TTypeDesc* target = Work.CurrentTarget;
    if (target == nullptr)
        return nullptr;
    switch (target->Kind) {
    case tyInteger:
    case tyByte:
    case tyWord:
    case tyLongint:
    case tyAddress:
        return target;
    default:
        return nullptr;
    }
}

bool TargetIsAddress()
{
    return Work.CurrentTarget != nullptr && Work.CurrentTarget == Work.AddressType;
}

std::int32_t SizeOf(const TTypeDesc* type) { return type != nullptr ? type->Size : 0; }

// A mask too wide for the target (i := l AND $10000) is applied at the
// operands' own width and the result cut afterwards.
bool ConstantFits(const TExprNode* constant, const TTypeDesc* type)
{
    if (!IsIntegerConst(constant) || type->Size >= 4)
        return true;
    const std::int32_t v = constant->Value.IntValue;
    return type->Size == 2 ? v >= -32768 && v <= 65535 : v >= -128 && v <= 255;
}

// The left operand of a mask can be computed at the target's width when
// it is a leaf or no wider than the target; a wider operator node may hold
// constants that only its own width takes ((-100000 - b) AND 7).
bool LeftNarrowsTo(const TExprNode* node, const TTypeDesc* type)
{
    const TExprNode* left = node->Left;
    return left->IsLeaf != 0 || SizeOf(left->ExprType) <= type->Size;
}

// A subrange operand's type handed on as the operation type would not be
// taken as a target by the operands below it, which would then work at
// their own, narrower width: the operation is an INTEGER one.
TTypeDesc* AsIntegerWidth(TTypeDesc* type)
{
    return type != nullptr && type->Kind == tySubrange ? Work.IntegerType : type;
}

String8 SizedOpcode(std::string_view stem, const TTypeDesc* type)
{
    String8 opcode = stem.substr(0, 8);
    opcode += SizeSuffix(type->Size);
    return opcode;
}

// sub.w immediate,r: there is no byte subtract of an immediate; the low
// byte of the word result is the byte difference.
void CompileByteSubtract(TExprNode*& slot)
{
    TExprNode* node = slot;
    const TOperandText r = CompileToRegister(node->Left, Work.ByteType);
    LockRegister(r);
    const TOperandText immediate = CompileExpression(node->Right, Work.ByteType);
    UnlockRegister(r);
    EmitInstruction("sub.w", immediate, r);
    MakeRegisterLeaf(slot, r, Work.ByteType);
}

// The register-register operation type: operands widened to the target,
// the smaller of the two (the result is cut to the target anyway).
TTypeDesc* RegRegType(TExprNode* node)
{
    if (TargetIsAddress())
        return Work.AddressType;
    TTypeDesc* g = IntegerTarget();
    if (g == nullptr)
        return OperationType(node);
    for (TExprNode* operand : {node->Left, node->Right}) {
        if (operand->IsLeaf == 0 && SizeOf(operand->ExprType) < g->Size)
            operand->ExprType = g;
    }
    TTypeDesc* a = SizeOf(node->Left->ExprType) < g->Size ? g : node->Left->ExprType;
    TTypeDesc* b = g->Size > SizeOf(node->Right->ExprType) ? g : node->Right->ExprType;
    TTypeDesc* narrow = AsIntegerWidth(a->Size >= b->Size ? b : a);
    // A 2-byte operation cannot load a constant of more than two bytes
    // (i := 70000 - j): such a pair is worked at the constant's width and
    // then cut.  A byte operation keeps the constant's low byte.
    if (narrow->Size == 2 && (!ConstantFits(node->Left, narrow) || !ConstantFits(node->Right, narrow)))
        return AsIntegerWidth(a->Size >= b->Size ? a : b);
    return narrow;
}

// After the left-first order: when the left operand's first line overwrote
// a register X that an earlier move left holding the frame slot the right
// operand now loads into Y, the left operand's lines use Y instead and the
// right operand's load goes to X, which the flush-time rules then drop as
// a repeated load.
void RenameReload(int s, int m, TOperandText& left, TOperandText& right)
{
    if (Work.LineCount != m + 1 || m < s)
        return;
    int k = s - 1;
    while (k >= 0 && IsCondBranch(ReadLine(k).Opcode))
        --k;
    if (k < 0)
        return;
    const TAsmLine& lineK = ReadLine(k);
    const TAsmLine& lineS = ReadLine(s);
    TAsmLine& lineM = Line(m);
    auto isMove = [](std::string_view op) { return op.substr(0, 4) == "mov."; };
    if (!lineS.Label.empty() || !isMove(lineK.Opcode) || !isMove(lineS.Opcode) ||
        lineK.Opcode != lineM.Opcode || !TextContains(lineM.Operand1, ",fp)"))
        return;
    String48 x;
    if (!lineK.Operand2.empty() && lineK.Operand2 == lineM.Operand1)
        x = lineK.Operand1;
    else if (lineK.Operand1 == lineM.Operand1)
        x = lineK.Operand2;
    else
        return;
    const TOperandText y = lineM.Operand2;
    if (x != lineS.Operand2 || x == y || x.size() != 2 || y.size() != 2 || !IsWorkRegister(x) ||
        !IsWorkRegister(y))
        return;
    // A cached address held in either register would name the wrong one.
    if (CacheNamesRegister(x) || CacheNamesRegister(y))
        return;
    for (int i = s; i < m; ++i) {
        const TAsmLine& line = ReadLine(i);
        if (TextContains(line.Operand1, y) || TextContains(line.Operand2, y) || !line.Label.empty() ||
            (!line.Opcode.empty() && TextContains("bsr\\jsr\\jmp", line.Opcode)))
            return;
    }
    for (int i = s; i < m; ++i) {
        TAsmLine& line = Line(i);
        std::string op1 = line.Operand1.str();
        std::string op2 = line.Operand2.str();
        if (const auto at = op1.find(x.str()); at != std::string::npos)
            op1[at + 1] = y[1];
        if (const auto at = op2.find(x.str()); at != std::string::npos)
            op2[at + 1] = y[1];
        line.Operand1 = op1;
        line.Operand2 = op2;
    }
    lineM.Operand2 = x;
    if (left == x)
        left = y;
    if (right == y)
        right = x;
}

} // namespace

void CompileIntegerOp(TExprNode*& slot)
{
    switch (slot->Op) {
    case tkPlus: CompileCommutativeOp("add", slot); return;
    case tkMinus: CompileSubtract("sub", slot); return;
    case tkStar: CompileMultiply(slot); return;
    case tkOr: CompileCommutativeOp("or", slot); return;
    case tkAnd: CompileCommutativeOp("and", slot); return;
    case tkXor: CompileCommutativeOp("xor", slot); return;
    case tkDiv: CompileDiv(slot); return;
    case tkMod: CompileMod(slot); return;
    case tkShl: CompileShift("shll", slot); return;
    case tkShr: CompileShift("shlr", slot); return;
    default: CompileError(ecNoIntegerOperator);
    }
}

void CompileCommutativeOp(std::string_view stem, TExprNode*& slot)
{
    if (IsConstLeaf(slot->Left))
        SwapOperands(slot);
    if (IsConstLeaf(slot->Right))
        CompileRegImmOp(stem, slot);
    else
        CompileRegRegOp(stem, slot);
}

void CompileSubtract(std::string_view stem, TExprNode*& slot)
{
    TExprNode* node = slot;
    if (!IsConstLeaf(node->Right)) {
        CompileRegRegOp(stem, slot);
        return;
    }
    // The byte form only when the difference is wanted as a byte: a node
    // widened to a larger target computes at the target's width.
    const TTypeDesc* g = IntegerTarget();
    if (SizeOf(node->Left->ExprType) == 1 && IsIntegerConst(node->Right) &&
        node->Right->Value.IntValue < 256 && (g == nullptr || g->Size == 1))
        CompileByteSubtract(slot);
    else
        CompileRegImmOp(stem, slot);
}

TTypeDesc* OperationType(const TExprNode* node)
{
    TTypeDesc* m = SizeOf(node->Right->ExprType) > SizeOf(node->Left->ExprType) ? node->Right->ExprType
                                                                                 : node->Left->ExprType;
    if (node->TargetType == nullptr)
        return m;
    return SizeOf(m) > node->TargetType->Size ? m : node->TargetType;
}

void CompileRegImmOp(std::string_view stem, TExprNode*& slot)
{
    TTypeDesc* g = IntegerTarget();
    TTypeDesc* type = nullptr;
    if (TargetIsAddress())
        type = Work.AddressType;
    else if (stem == "and" && g != nullptr && ConstantFits(slot->Right, g) && LeftNarrowsTo(slot, g))
        type = g;
    else {
        type = OperationType(slot);
        // Computed at least at the target's width, as the register form is.
        if (g != nullptr && g->Size > SizeOf(type))
            type = g;
    }
    TOperandText right;
    TOperandText left;
    CompileRegImmOperands(slot, type, right, left);
    // No byte subtract of an immediate: the word form gives the same low byte.
    const bool byteSubtract = stem == "sub" && type->Size == 1 && !right.empty() && right[0] == '#';
    EmitInstruction(byteSubtract ? String8("sub.w") : SizedOpcode(stem, type), right, left);
    ReleaseRegister(right);
    MakeRegisterLeaf(slot, left, type);
}

void CompileRegRegOp(std::string_view stem, TExprNode*& slot)
{
    TExprNode* node = slot;
    TTypeDesc* type = RegRegType(node);
    // When both call, the right value is saved across the left's calls.
    TOperandOrder order = OperandOrder(node, true);
    if (!order.SecondCalls && IsConstLeaf(node->Left))
        order.RightFirst = true;
    const int s = Work.LineCount;
    int m = s;
    const auto compileLeft = [&] { return CompileToRegister(node->Left, type); };
    const auto compileRight = [&] {
        m = Work.LineCount;
        return CompileToRegister(node->Right, type);
    };
    TOperandText left;
    TOperandText right;
    if (order.RightFirst) {
        CompileOperandsInOrder(order, kmHoldUntilCall, type->Size == 4, compileRight, compileLeft, right, left);
    } else {
        CompileOperandsInOrder(order, kmHoldUntilCall, type->Size == 4, compileLeft, compileRight, left, right);
        RenameReload(s, m, left, right);
    }
    EmitInstruction(SizedOpcode(stem, type), right, left);
    ReleaseRegister(right);
    MakeRegisterLeaf(slot, left, type);
}
