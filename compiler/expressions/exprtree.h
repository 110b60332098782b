#pragma once
// Expression trees and constant values: allocation, constant leaves, string
// constants in pieces of eight, and disposal.

#include <cstdint>

#include "typedef.h"

void NewExprNode(TExprNode*& slot);
// Disposes the slot's tree and puts a fresh constant leaf of the kind and
// type there; returns the leaf for its value to be filled in.
TExprNode* NewConstLeaf(TExprNode*& slot, TConstKind kind, TTypeDesc* type);
void MakeBooleanConst(TExprNode*& slot, int value);
void MakeIntegerConst(TExprNode*& slot, std::int32_t value);
void MakeRealConst(TExprNode*& slot, const TReal48& value);

bool IsConstLeaf(const TExprNode* node);
bool IsIntegerConst(const TExprNode* node);
bool IsStringConst(const TExprNode* node);
bool IsBooleanConst(const TExprNode* node);

void FlattenStringConst(TStringPiece*& pieces, String255& result);

void DisposeExpression(TExprNode*& slot);
void DisposeNodeChain(TExprNode*& slot);
void DisposeStringPieces(TStringPiece*& slot);
