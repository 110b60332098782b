#include "concat.h"

#include "errors.h"

void CompileConcatenation(TExprNode*& slot)
{
    (void)slot;
    CompileError(990);
}
