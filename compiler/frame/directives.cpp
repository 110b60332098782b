#include "directives.h"

#include "errors.h"

bool ParseDirective(bool) { CompileError(990); }
void OpenPendingInclude() {}
void InitCondStack() {}
void PushCond(bool) {}
bool PopCond() { return true; }
bool TopCond() { return true; }
