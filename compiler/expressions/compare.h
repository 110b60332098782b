#pragma once
// Comparisons: a relational node compiled so that its outcome is left in
// the condition flags, with the relation whose branch leads to the true
// path.  Integer-like operands use "cmp" (or "btst" for a single bit),
// reals and strings the run-time compare routines, a string against a CHAR
// or the empty string short inline forms.  TestLeaf sets the flags from a
// single BOOLEAN leaf.

#include "operands.h"
#include "typedef.h"

struct TCompareResult {
    TOperandMode ResultKind = omFlags;  // always omFlags: the outcome is in the flags
    TToken BranchOp = tkNone;           // relation (= .. >=) whose branch is the true path
    bool Unsigned = false;              // the flags compare unsigned values, whatever the operand types
};

// Compiles the comparison node in the slot and consumes it.
void CompileComparison(TExprNode*& slot, TCompareResult& result);
void CompileIntegerComparison(TExprNode*& slot, TCompareResult& result);
void CompareReals(TExprNode*& slot, TCompareResult& result);
void StringComparison(TExprNode*& slot, TCompareResult& result);
// The left operand a CHAR, the right a string.
void CompareStringWithChar(TExprNode*& slot, TCompareResult& result);
void CompareStrings(TExprNode* node, TCompareResult& result);
// The right operand is the empty string constant.
void CompareWithEmptyString(TExprNode* node, TCompareResult& result);
// "\xeqy" .. "\xgey" for the node's relation.
TOperandText RealCompareRoutine(const TExprNode* node);
// Sets the flags from a BOOLEAN leaf and consumes it.
void TestLeaf(TExprNode*& slot);
