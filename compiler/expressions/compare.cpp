#include "compare.h"

#include "errors.h"

void CompileComparison(TExprNode*&, TCompareResult&) { CompileError(990); }
void CompileIntegerComparison(TExprNode*&, TCompareResult&) { CompileError(990); }
void CompareReals(TExprNode*&, TCompareResult&) { CompileError(990); }
void StringComparison(TExprNode*&, TCompareResult&) { CompileError(990); }
void CompareStringWithChar(TExprNode*&, TCompareResult&) { CompileError(990); }
void CompareStrings(TExprNode*, TCompareResult&) { CompileError(990); }
void CompareWithEmptyString(TExprNode*, TCompareResult&) { CompileError(990); }
TOperandText RealCompareRoutine(const TExprNode*) { CompileError(990); }
void TestLeaf(TExprNode*&) { CompileError(990); }
