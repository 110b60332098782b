#include "compileexpr.h"

#include "errors.h"

TOperandText CompileExpression(TExprNode*& slot, TTypeDesc* target)
{
    (void)slot; (void)target;
    CompileError(990);
}

void CompileTree(TExprNode*& slot)
{
    (void)slot;
    CompileError(990);
}
