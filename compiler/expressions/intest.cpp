#include "intest.h"

#include "errors.h"

void CompileInTest(TExprNode*&, std::string_view, std::string_view, bool) { CompileError(990); }
void SetToRuns(TExprNode*&, std::string_view, TSetRun*&) { CompileError(990); }
