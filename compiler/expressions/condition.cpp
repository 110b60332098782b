/*
 * Compiles BOOLEAN conditions into branches. CompileCondition folds the tree, drops complementary
 * AND-terms, then lets CompileJumpingCode walk it. AND and OR nodes over predefined BOOLEAN
 * operands short-circuit through fresh local labels; any other node goes to ConditionToFlags,
 * which sets the flags and records in a TBranchInfo the relation to branch on. The caller of each
 * step emits that branch, unless Relation is tkNone because the branches are already out.
 * InvertLastBranch rewrites the last buffered line so that no branch jumps only to the label that
 * follows it.
 */
#include "condition.h"

#include <string>

#include "branches.h"
#include "buffer.h"
#include "compare.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "intest.h"
#include "labels.h"
#include "nesting.h"
#include "regpool.h"
#include "workdef.h"

namespace {

// Only the predefined BOOLEAN type counts, by pointer identity, so another type of BOOLEAN kind is
// not treated the same way.
bool IsPredefinedBoolean(const TExprNode* node) { return node->ExprType == Work.BooleanType; }

// The relation whose branch leads to the true path, a pending NOT applied.
TToken TrueRelation(const TBranchInfo& info)
{
    // A pending NOT is carried out by branching on the negated relation rather than by computing
    // the NOT.
    return info.Negated != 0 ? NegateComparison(info.Relation) : info.Relation;
}

// The last buffered line branches to `from`: it takes the opposite
// condition and goes to `to`, its label reference with it.
bool InvertLastBranch(std::string_view from, std::string_view to)
{
    // Returns false, changing nothing, when the buffer is empty or when its last line is not a
    // conditional branch to `from`; the label reference counts follow the target, so `from` can
    // then go undefined.
    if (Work.LineCount == 0)
        return false;
    TAsmLine& last = Line(Work.LineCount - 1);
    if (last.Operand1 != from || !IsCondBranch(last.Opcode))
        return false;
    last.Opcode = InvertBranch(last.Opcode);
    last.Operand1 = to;
    DropLabelRef(from);
    AddLabelRef(to);
    return true;
}

void LeafToFlags(TExprNode*& slot, TBranchInfo& info)
{
    TExprNode* leaf = slot;
    // A predefined BOOLEAN leaf is true when its test gives nonzero (bne); a leaf of any other
    // type branches to the true path on zero.
    info.Relation = IsPredefinedBoolean(leaf) ? tkNotEqual : tkEqual;
    info.Negated = (leaf->Pending & ufNot) != 0;
    // A type of nil gives size 0, which is neither byte-sized nor WORD, so the compare is signed.
    const int size = leaf->ExprType != nullptr ? leaf->ExprType->Size : 0;
    info.UnsignedCmp = size == 1 || leaf->ExprType == Work.WordType;
    // The NOT now lives in info.Negated and is applied by the branch, so it is cleared before the
    // leaf is tested.
    leaf->Pending = 0;
    TestLeaf(slot);
}

void ComparisonToFlags(TExprNode*& slot, TBranchInfo& info)
{
    TExprNode* node = slot;
    info.Negated = (node->Pending & ufNot) != 0;
    const TTypeDesc* left = node->Left->ExprType;
    const TTypeDesc* right = node->Right->ExprType;
    // Two byte operands compare unsigned; a WORD compares unsigned unless the other side is 4
    // bytes wide.
    const bool bothBytes = left != nullptr && right != nullptr && left->Size == 1 && right->Size == 1;
    // A WORD against a 4-byte operand is compared as a long: signed.
    const bool wide = (left != nullptr && left->Size == 4) || (right != nullptr && right->Size == 4);
    info.UnsignedCmp = bothBytes || (!wide && (left == Work.WordType || right == Work.WordType));
    node->Pending = 0;
    TCompareResult result;
    CompileComparison(slot, result);
    // The compare may have mirrored its operands, so the relation comes from the result and not
    // from the node's Op; the result can also force unsigned, never signed.
    info.Relation = result.BranchOp;
    if (result.Unsigned)
        info.UnsignedCmp = 1;
}

} // namespace

// Unsigned relations use the carry-based branches (bcs, bls, bhi, bcc), signed ones blt, ble, bgt,
// bge; any other token is a compile error.
String8 BranchMnemonic(TToken relation, bool isUnsigned)
{
    switch (relation) {
    case tkEqual: return String8("beq");
    case tkNotEqual:
    case tkXor: return String8("bne");
    case tkLess: return String8(isUnsigned ? "bcs" : "blt");
    case tkLessEqual: return String8(isUnsigned ? "bls" : "ble");
    case tkGreater: return String8(isUnsigned ? "bhi" : "bgt");
    case tkGreaterEqual: return String8(isUnsigned ? "bcc" : "bge");
    default: CompileError(ecNoBranchMnemonic);
    }
}

// Built as BranchMnemonic of the relation NegateComparison gives, so the two functions always
// agree on signedness.
String8 InverseBranchMnemonic(TToken relation, bool isUnsigned)
{
    switch (relation) {
    case tkEqual: case tkNotEqual: case tkXor:
    case tkLess: case tkLessEqual: case tkGreater: case tkGreaterEqual:
        return BranchMnemonic(NegateComparison(relation), isUnsigned);
    default: CompileError(ecNoBranchMnemonic);
    }
}

void CompileCondition(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel)
{
    const ExpressionLevel level;
    // Every condition must be of BOOLEAN kind; a nil slot or a nil type is reported as the same
    // error.
    if (slot == nullptr || slot->ExprType == nullptr || slot->ExprType->Kind != tyBoolean)
        CompileError(ecBooleanExpressionNeeded);
    // Folding comes first, so that complementary terms are found in the simplified tree.
    FoldExpression(slot);
    DropComplementTerms(slot);
    TBranchInfo info;
    CompileJumpingCode(slot, trueLabel, falseLabel, info);
    // The last test branches to falseLabel on the inverse of its true relation, so the true path
    // falls through.
    if (info.Relation != tkNone)
        EmitInstruction(InverseBranchMnemonic(TrueRelation(info), info.UnsignedCmp != 0), falseLabel, "");
}

void CompileJumpingCode(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                        TBranchInfo& info)
{
    const ExpressionLevel level;
    TExprNode* node = slot;
    // An AND or OR whose left operand is not the predefined BOOLEAN is not short-circuited;
    // ConditionToFlags compiles it as a value.
    if (node->IsLeaf != 0 || !IsPredefinedBoolean(node->Left))
        ConditionToFlags(slot, trueLabel, falseLabel, info);
    else if (node->Op == tkAnd)
        CompileAndJump(slot, trueLabel, falseLabel, info);
    else if (node->Op == tkOr)
        CompileOrJump(slot, trueLabel, falseLabel, info);
    else
        ConditionToFlags(slot, trueLabel, falseLabel, info);
    // The node is disposed of here, after its operands have been compiled, whichever path was
    // taken.
    DisposeExpression(slot);
}

namespace {

// AND leaves for the false label as soon as its left operand fails, OR for
// the true label as soon as its left operand holds; otherwise both go on
// to their right operand at a fresh label.
void CompileShortCircuit(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                         TBranchInfo& info, bool isAnd)
{
    const std::string next = NewLocalLabel();
    const bool flush = slot->Left->IsLeaf == 0;
    const std::string_view decided = isAnd ? falseLabel : trueLabel;
    TBranchInfo left;
    // For AND the left operand goes on to `next` when true and to falseLabel when false; for OR it
    // goes to trueLabel when true and to `next` when false.
    CompileJumpingCode(slot->Left, isAnd ? std::string_view(next) : trueLabel,
                       isAnd ? falseLabel : std::string_view(next), left);
    // With a relation left over, AND branches to falseLabel when it fails and OR to trueLabel when
    // it holds; otherwise falling through reaches `next`.
    if (left.Relation != tkNone) {
        const bool unsignedCmp = left.UnsignedCmp != 0;
        EmitInstruction(isAnd ? InverseBranchMnemonic(TrueRelation(left), unsignedCmp)
                              : BranchMnemonic(TrueRelation(left), unsignedCmp),
                        decided, "");
    } else {
        // The left operand already emitted its branches, the last of them to `next`, which follows
        // at once; that branch is turned around to go to the decided label.
        InvertLastBranch(next, decided);
    }
    // `next` is defined only when a reference to it is still counted, which may not be the case
    // after InvertLastBranch.
    DefineLabelIfUsed(flush, next);
    // Reset, so that the caller branches on the right operand's relation only.
    info = TBranchInfo{};
    CompileJumpingCode(slot->Right, trueLabel, falseLabel, info);
}

} // namespace

void CompileAndJump(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                    TBranchInfo& info)
{
    CompileShortCircuit(slot, trueLabel, falseLabel, info, true);
}

void CompileOrJump(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                   TBranchInfo& info)
{
    CompileShortCircuit(slot, trueLabel, falseLabel, info, false);
}

void ConditionToFlags(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                      TBranchInfo& info)
{
    if (slot->IsLeaf != 0) {
        LeafToFlags(slot, info);
    } else if (slot->Op == tkIn) {
        // An IN test emits its own branches to both labels, so no relation is left for the caller.
        CompileInTest(slot, trueLabel, falseLabel, true);
        info.Relation = tkNone;
    } else {
        ComparisonToFlags(slot, info);
    }
    // The outcome is now in the flags or in branches, so the registers used for the operands are
    // given back.
    ReleaseUnlockedRegisters();
}
