// Not built yet: ends the compilation with internal error 990.
#include "recordtype.h"

#include "errors.h"

void ParseRecordType(TTypeDesc*&) { CompileError(990); }
