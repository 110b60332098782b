#pragma once
// Jumping code: a BOOLEAN expression compiled into branches.  Comparisons
// leave their outcome in the condition flags, AND and OR short-circuit
// through local labels, and one conditional branch goes to the false label
// while the true path falls through.  Also the branch mnemonics by relation
// and signedness.

#include <string_view>

#include "operands.h"
#include "typedef.h"

// Filled on the way down the jumping code, read by whoever emits the last
// branch.
struct TBranchInfo {
    TByte Negated = 0;          // a NOT was pending on the tested node
    TByte UnsignedCmp = 0;      // branch with the unsigned mnemonics
    TToken Relation = tkNone;   // branch to the true path on it; tkNone = branches emitted
};

// Branches to falseLabel when the condition is false and falls through when
// it is true; OR's short circuit branches to trueLabel, which the caller
// defines right after the condition code.  Consumes the slot.
void CompileCondition(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel);
// One step of the jumping code; disposes of the node.
void CompileJumpingCode(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                        TBranchInfo& info);
void CompileAndJump(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                    TBranchInfo& info);
void CompileOrJump(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                   TBranchInfo& info);
// A leaf, comparison or IN test: its outcome into the flags (or its
// branches emitted, Relation 0).
void ConditionToFlags(TExprNode*& slot, std::string_view trueLabel, std::string_view falseLabel,
                      TBranchInfo& info);

// The branch taken when left relation right holds (tkXor: BOOLEAN operands differ).
String8 BranchMnemonic(TToken relation, bool isUnsigned);
// The branch taken when it does not hold.
String8 InverseBranchMnemonic(TToken relation, bool isUnsigned);
