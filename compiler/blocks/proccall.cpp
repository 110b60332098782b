// Procedure-call statements.  A call of the program's own procedure or of a
// standard procedure without code of its own pushes the arguments and
// branches to the routine; the routine removes its parameters itself.
#include "proccall.h"

#include "designator.h"
#include "emitter.h"
#include "exprtree.h"
#include "funccall.h"
#include "operands.h"
#include "readstmt.h"
#include "stdproc.h"
#include "workdef.h"
#include "writestmt.h"

namespace {

// A call of an EXTERNAL routine, or of an interface routine while its
// body's declarations are compiled, uses the plain name: another unit, or
// the interface's jump line, defines it.
bool CallsPlainName(const TSymbol* routine)
{
    return routine->State == rsBodyPending || routine->State == rsExternal;
}

}  // namespace

void CompileProcedureCall(TSymbol* routine)
{
    routine->IoCheck = routine->Flag != 0 && Work.SwitchI ? 1 : 0;
    switch (routine->SubCode) {
    case stStr: CompileStr(routine); break;
    case stVal: CompileVal(routine); break;
    case stNew:
    case stDispose: CompileNewDispose(routine); break;
    case stExit: CompileExit(); break;
    case stRead: CompileRead(routine); break;
    case stReadln: CompileReadln(routine); break;
    case stAssign: CompileAssignProc(routine); break;
    case stWrite: CompileWriteStatement(routine); break;
    case stWriteln: CompileWritelnStatement(routine); break;
    default: CompileRoutineCall(routine); break;
    }
}

void CompileRoutineCall(TSymbol* routine)
{
    TExprNode* call = nullptr;
    MakeCallNode(routine, call);
    if (call->StdRoutine == stNone)
        call->GlobalCall = CallsPlainName(routine) ? 1 : 0;
    EmitRoutineCall(call);
    if (call->IoCheck != 0)
        EmitTrap();
    DisposeExpression(call);
}

void CompileExit()
{
    // Counting the reference makes the exit code define the label.
    EmitInstruction("bra", "$00", "");
}
