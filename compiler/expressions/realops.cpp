#include "realops.h"

#include "errors.h"

void CompileRealOp(TExprNode*& slot)
{
    (void)slot;
    CompileError(990);
}
