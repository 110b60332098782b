#include "convert.h"

#include "errors.h"

TOperandText ConvertOperand(TExprNode*& slot, TTypeDesc* target)
{
    (void)slot; (void)target;
    CompileError(990);
}

TOperandText ConstantOperandText(TExprNode* leaf)
{
    (void)leaf;
    CompileError(990);
}

TOperandText ConvertRegister(TExprNode* leaf, TTypeDesc* target)
{
    (void)leaf; (void)target;
    CompileError(990);
}

TSizeClass SizeClass(TTypeKind kind)
{
    (void)kind;
    CompileError(990);
}

TSizeClass TypeSizeClass(const TTypeDesc* type)
{
    (void)type;
    CompileError(990);
}
