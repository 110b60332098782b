#include "fold.h"

void FoldOperatorNode(TExprNode*&)
{
}

void FoldExpression(TExprNode*&)
{
}
