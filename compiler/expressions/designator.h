#pragma once
// Designators: parsing them into leaves and compiling their access code.

#include "typedef.h"

// The symbol's identifier has been consumed; builds the designator leaf in
// the slot and parses the selectors that follow.
void ParseDesignator(TExprNode*& slot, TSymbol* symbol, TByte addressWanted);
// The operand text of the designator (its address when wanted); the tree is
// consumed.
void CompileDesignator(TExprNode*& slot, String28& text);
