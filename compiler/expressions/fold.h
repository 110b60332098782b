#pragma once
// The constant folder: one operator node at a time, and the driver that
// folds and re-associates a whole tree.  (Being filled in: until then both
// entries leave the tree as it stands.)

#include "typedef.h"

// Folds or simplifies the operator node in the slot; a leaf is left alone.
void FoldOperatorNode(TExprNode*& slot);
// Folds and re-associates the whole tree in the slot (which may be empty).
void FoldExpression(TExprNode*& slot);
