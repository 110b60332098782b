#pragma once
// The folder's own pieces, shared by its source files: constant arithmetic
// (foldconst.cpp), comparisons of constants (foldcompare.cpp), the
// identities of one node (fold.cpp, foldboolean.cpp) and the replacement
// of a node by one of its operands.

#include <cstdint>

#include "typedef.h"

// ------------------------------------------------------------ node tests

// Has the node a type of that kind?
bool HasTypeKind(const TExprNode* node, TTypeKind kind);
// A constant leaf of kind ckInteger or ckReal.
bool IsNumericConst(const TExprNode* node);
// The integer constant of that value.
bool IsIntegerValue(const TExprNode* node, std::int32_t value);
// A numeric constant's value; a real exactly as its 48 bits give it.
long double NumericValue(const TExprNode* node);
// A string constant without pieces.
bool IsEmptyStringConst(const TExprNode* node);
// A constant leaf of kind ckString or ckChar.
bool IsTextConst(const TExprNode* node);

// ------------------------------------------------------ constant values

// The slot becomes the REAL constant nearest to the value; error 45 when the
// value is beyond the 48-bit format.
void MakeRealConstOf(TExprNode*& slot, long double value);
// Both operands integer constants: the node becomes +, -, *, DIV, MOD, AND,
// OR or XOR of them (32 bits, wrapping).  Otherwise NormaliseCommutative.
void FoldIntegerConsts(TExprNode*& slot);
// Both operands numeric constants: the node becomes +, -, * or / of them
// as a REAL constant.
void FoldRealConsts(TExprNode*& slot);
// Both operands BOOLEAN constants: the node becomes the BOOLEAN result.
void FoldBooleanConsts(TExprNode*& slot);
// Both operands string or CHAR constants: the node becomes one string
// constant holding the left text followed by the right one.
void ConcatStringConsts(TExprNode*& slot);
// A CHAR constant becomes a STRING constant of one character.
void CharConstToString(TExprNode*& slot);
// Both string or CHAR constants: the right text is moved behind the left
// one; the right constant is left without pieces.
void JoinStringConsts(TExprNode*& left, TExprNode*& right);

// ------------------------------------------------------------ comparisons

// The comparison rules for an operand that is not BOOLEAN: constants of
// REAL, STRING and integer comparisons, and the range rule (FoldRangeCompare).
void FoldComparison(TExprNode*& slot);
// A BYTE, INTEGER, subrange or WORD compared with an integer constant on
// either side: the outcome is settled here when the constant lies beyond
// the values the operand's type holds (i > 33333, w < -1), and for a BYTE
// also at their edge (b <= 255, b >= 0); a 16-bit compare would see a
// constant beyond them cut to its low word (33333 as -32203 against an
// INTEGER).
void FoldRangeCompare(TExprNode*& slot);

// ------------------------------------------------- replacing a node

// Disposes the operand to drop, frees the node alone and puts the kept
// operand in the node's slot, with the node's pending flags over its own.
void ReplaceByChild(TExprNode*& slot, TExprNode*& drop, TExprNode*& keep);
void ReplaceByLeft(TExprNode*& slot);
void ReplaceByRight(TExprNode*& slot);
// The node becomes one of its operands, with the unary flag (ufNegate or
// ufNot; 0 for none) applied over it.
void KeepOperand(TExprNode*& slot, bool keepLeft, TByte flag);
// For +, *, AND, OR and XOR: the operand with pending flags goes to the
// left, or (NOT a) op (NOT b) becomes NOT (a op' b) for AND and OR.
void NormaliseCommutative(TExprNode*& slot);

// The BOOLEAN identities of a node with a BOOLEAN constant operand or the
// same operand twice.
void SimplifyBooleanWithConst(TExprNode*& slot);
