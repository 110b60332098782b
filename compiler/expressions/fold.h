#pragma once
// The constant folder: one operator node at a time (FoldOperatorNode, with
// its BOOLEAN part SimplifyBooleanOp), the driver that folds and
// re-associates a whole tree (FoldExpression), and the pass that drops
// complementary AND-terms below a BOOLEAN OR (DropComplementTerms).
// Every operation rewrites the tree in the slot it is given.

#include <cstdint>

#include "typedef.h"

// Folds or simplifies the operator node in the slot, whose operands are
// already folded; a leaf is left alone.
void FoldOperatorNode(TExprNode*& slot);
// For an operator node whose left operand is BOOLEAN: folds two BOOLEAN
// constants or applies the identities of a BOOLEAN constant operand and of
// x op x / x op NOT x.  Leaves, IN and other nodes are left alone.
void SimplifyBooleanOp(TExprNode*& slot);
// Folds and re-associates the whole tree in the slot (which may be empty).
void FoldExpression(TExprNode*& slot);

// Removes, bottom-up, every AND-term below a BOOLEAN OR that is the logical
// complement of the OR's other operand: (A AND B) OR NOT A is B OR NOT A.
void DropComplementTerms(TExprNode*& slot);
// Is b the logical complement of a?
bool IsComplement(const TExprNode* a, const TExprNode* b);
// The complement of a comparison, AND or OR; internal error 990 otherwise.
TToken NegateRelation(TToken op);
// The operator for exchanged operands (< and >, <= and >= exchange; =, <>,
// AND and OR stay); internal error 990 otherwise.
TToken MirrorComparison(TToken op);

// The operator family that picks a re-association rule: 0 +, 1 -, 2 *,
// 3 / and DIV, 4 MOD, 5 AND, 6 OR, 9 any other.
int OperatorFamily(TToken op);
// + and - exchange; * becomes / on a REAL node, else DIV; / and DIV become
// *; internal error 913 otherwise.
void InvertOperator(TExprNode* node);

// TRUNC of a constant real: truncated toward zero, the low 32 bits kept.
// The value is reduced modulo 2^32 in floating point first, so that a real
// beyond 32 bits never meets an undefined conversion.
std::int32_t TruncWrap(long double value);
