#pragma once
// Expression trees and constant values: allocation, the makers of constant
// and result leaves, pending unary operators, deep copy, structural
// equality and disposal.  A tree is owned by the one slot that points to
// it; every maker disposes the tree its slot held before it puts the new
// leaf there.

#include <cstdint>
#include <string_view>

#include "typedef.h"

// ------------------------------------------------ allocation and leaves

// Allocates a zero-filled node into the slot; the old content is not disposed.
void NewExprNode(TExprNode*& slot);
// Frees one node made by NewExprNode (not its children or payload).
void FreeExprNode(TExprNode* node);
// A string piece holding the text (at most 8 characters), and its freeing.
TStringPiece* NewStringPiece(std::string_view text = {});
void FreeStringPiece(TStringPiece* piece);
// Frees every node and string piece still alive: called when a compilation
// ends, so that the trees and values an error left half-built go too.
void FreeAllExprNodes();
// The slot becomes (left op right) of the type; the node takes over both.
void MakeOperatorNode(TExprNode*& slot, TToken op, TExprNode* left, TExprNode* right, TTypeDesc* type);
// Disposes the slot's tree and puts a fresh constant leaf of the kind and
// type there; returns the leaf for its value to be filled in.
TExprNode* NewConstLeaf(TExprNode*& slot, TConstKind kind, TTypeDesc* type);
void MakeBooleanConst(TExprNode*& slot, int value);
// INTEGER for -32768..65535, LONGINT beyond.
void MakeIntegerConst(TExprNode*& slot, std::int32_t value);
void MakeRealConst(TExprNode*& slot, const TReal48& value);

// A leaf for a value in a register; keeps the replaced tree's Pending and
// marks r0..r5 in use in the register pool.
void MakeRegisterLeaf(TExprNode*& slot, std::string_view regText, TTypeDesc* type);
// A leaf for a value left on the stack; releases the unlocked registers.
void MakeStackedLeaf(TExprNode*& slot, TTypeDesc* type);
// A BOOLEAN leaf held in the condition flags; keeps the replaced tree's Pending
// and releases the unlocked registers.
void MakeFlagsLeaf(TExprNode*& slot);

// The slot becomes (factor * tree), LONGINT, folded; a factor of 1 leaves it.
void MakeScaledNode(TExprNode*& slot, std::int32_t factor);
// Adds the term (which the sum takes over) to a running sum, INTEGER, folded.
void MakeSumNode(TExprNode*& sum, TExprNode* term);

// A CHAR constant leaf becomes ckInteger with the character's code; its
// type stays CHAR.
void CharConstToInteger(TExprNode* leaf);

// The leaves that name memory, in three sets, each holding the one before:
//   mlVariables         the program's variables: frame variables, parameters,
//                       labels and symbols (the links of a designator chain)
//   mlDevices           those and the run-time's devices ("\\con")
//   mlDeviceVariables   those and the variables of the device pointer type,
//                       a device name and an offset
enum TMemoryLeafSet : TByte { mlVariables, mlDevices, mlDeviceVariables };
bool LeafNamesMemory(TOperandMode mode, TMemoryLeafSet set);

bool IsConstLeaf(const TExprNode* node);
bool IsIntegerConst(const TExprNode* node);
bool IsStringConst(const TExprNode* node);
bool IsBooleanConst(const TExprNode* node);

// Gives every operator node of the tree, down to the leaves, the type;
// nothing for a BOOLEAN type.
void SetOperatorTypes(TExprNode* node, TTypeDesc* type);

// ------------------------------------------- operands and unary flags

void SwapPointers(TExprNode*& a, TExprNode*& b);
// Exchanges the operands and mirrors a comparison (< and >, <= and >=).
void SwapOperands(TExprNode* node);
// The operator giving the logical complement (code taken modulo 128);
// internal error 901 for an operator without one.
TToken NegateComparison(int op);
// Folds a constant leaf's Pending into its value; other nodes unchanged.
void ApplyPendingUnary(TExprNode* node);
// Sets the operand's Pending for the combination code parentFlags * 4 +
// childFlags and applies it; minus over NOT wraps the operand as
// (operand + 1), NOT over minus as (operand - 1).
void CombineUnaryFlags(TExprNode*& slot, int code);
// Moves a pending NOT of a BOOLEAN tree onto its comparison, or through
// AND and OR.
void PushNotInward(TExprNode* node);

// ------------------------------------------------- copy and equality

// Deep copy into the slot (nil copies to nil).  A copied string constant
// has no pieces; a call copy loses its I/O check and global-call marks.
void CopyExpression(const TExprNode* source, TExprNode*& dest);
// Copies an argument list node by node, linked through Next in order.
void CopyExpressionList(const TExprNode* first, TExprNode*& dest);
// Structural equality; withFlags compares the roots' Pending too (operands
// always compare with flags).  + and * match either operand order.
bool TreesEqual(const TExprNode* a, const TExprNode* b, bool withFlags);

// ------------------------------------------------ string constants

// The text of all pieces (at most 255 characters); frees the pieces.
void FlattenStringConst(TStringPiece*& pieces, String255& result);

// ------------------------------------------------------- disposal

// Frees the tree with everything it owns; an empty slot is allowed.
void DisposeExpression(TExprNode*& slot);
// The slot takes the operand under its type casts; the cast leaves are freed.
void StripTypeCast(TExprNode*& slot);
// Disposes every node of an argument list, last first.
void DisposeNodeChain(TExprNode*& slot);
// Frees every piece, last first.
void DisposeStringPieces(TStringPiece*& slot);
