#pragma once
// The IF statement and the jump-if-false entry that WHILE shares.

#include <string_view>

#include "typedef.h"

void CompileIfStatement(TSymbol* routine);
// Control reaches falseLabel when the condition is false and falls through
// when it is true; consumes the tree.
void CompileJumpIfFalse(TExprNode*& condition, std::string_view falseLabel);

void PlaceElseLabel(std::string_view label);
