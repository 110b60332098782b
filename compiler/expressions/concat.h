#pragma once
// String concatenation: the first piece in a 256-byte stack temporary, every
// further piece appended to it by "\addsi", "\addss" or "\adds".

#include "typedef.h"

// Compiles a string-typed chain of +; the slot becomes a stacked leaf of
// the node's string type.
void CompileConcatenation(TExprNode*& slot);
