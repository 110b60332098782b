#include "labels.h"

#include "errors.h"

void ResetLabels() {}
int NewLabelNumber() { CompileError(990); }
void DefineLabel(bool, std::string_view) { CompileError(990); }
