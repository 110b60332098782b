#include "scanner.h"

#include "errors.h"

void InitScanner() {}
void NextToken() { CompileError(990); }
void NextChar() { CompileError(990); }
void ReadSourceLine() { CompileError(990); }
