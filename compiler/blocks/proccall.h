#pragma once
// Procedure-call statements: the program's own procedures and the standard
// procedures that are plain calls of a run-time routine, dispatched from
// here to the procedures with code of their own; and EXIT.

#include "typedef.h"

// The statement that starts with a procedure's name; the current token is
// the one after the name.
void CompileProcedureCall(TSymbol* routine);
// The generic call: the arguments pushed first to last, "bsr" to the
// routine's label and, when its trap flag is set, the I/O check.
void CompileRoutineCall(TSymbol* routine);
// EXIT: a branch to the current routine's exit label.
void CompileExit();
