#include "workdef.h"

TWorkVars Work;

void ResetCompiler() {}
void SetDefaultSwitches() {}
