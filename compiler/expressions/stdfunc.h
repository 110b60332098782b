#pragma once
// Calls in expressions: the call leaf of a routine named in a factor,
// SIZEOF answered at once, and the standard functions whose argument is a
// constant replaced by their constant result.

#include "typedef.h"

// The routine's name has been consumed; the slot receives the call leaf, a
// SIZEOF constant or the folded result of a standard function.
void ParseRoutineCall(TSymbol* routine, TExprNode*& slot);
// SIZEOF(name): an INTEGER constant of the size of the name's type.
void ParseSizeOf(TExprNode*& slot);
// The call leaf of a standard function, replaced by a constant when its
// first argument is one.
void FoldStandardFunction(TSymbol* routine, TExprNode*& slot);
