#include "fold.h"

void FoldOperatorNode(TExprNode*&)
{
}

void SimplifyBooleanOp(TExprNode*&)
{
}

void FoldExpression(TExprNode*&)
{
}
