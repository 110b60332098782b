#pragma once
// The expression parser's entries.  Until the full parser is built,
// ParseExpression accepts a single constant: an integer literal (with an
// optional sign), a character literal or the name of a constant.  Anything
// else ends the compilation with internal error 990.

#include "typedef.h"

// Parses one expression at the current token and leaves its folded tree in
// the slot (whose previous content is overwritten).
void ParseExpression(TExprNode*& slot);
// Disposes the slot's tree and puts a CHAR constant leaf there.
void MakeCharConst(TExprNode*& slot, TByte code);
// A constant leaf with the symbol's type and a copy of its value (a string
// value gets its own copy of the pieces).
void ConstLeafFromSymbol(TExprNode*& slot, const TSymbol* symbol);
