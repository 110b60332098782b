#include "predefined.h"

#include "errors.h"

void InitKeywords() {}
void DeclarePredefined() {}
void ClearModuleNames() {}
void NewProgramSymbol(TSymbol*&, std::string_view) { CompileError(990); }
void DeclareStackConstant(std::int32_t) { CompileError(990); }
