/*
 * Dispatches one statement by its first token to the compiler for that statement kind, and
 * compiles BEGIN ... END as a run of such statements joined by semicolons.
 */
#include "statement.h"

#include "assignment.h"
#include "casestmt.h"
#include "errors.h"
#include "ifstmt.h"
#include "loopstmt.h"
#include "nesting.h"
#include "regpool.h"
#include "scanner.h"
#include "with.h"
#include "workdef.h"

void CompileStatement(TSymbol* routine)
{
    // The guard tracks how deeply statements nest for as long as this call lasts.
    const NestingGuard nesting(Work.StatementDepth);
    switch (Work.Token) {
    case tkIdentifier: CompileIdentifierStatement(routine); break;
    case tkBegin: CompileCompoundStatement(routine); break;
    case tkIf: CompileIfStatement(routine); break;
    case tkWhile: CompileWhileStatement(routine); break;
    case tkRepeat: CompileRepeatStatement(routine); break;
    case tkFor: CompileForStatement(routine); break;
    case tkCase: CompileCaseStatement(routine); break;
    case tkWith: CompileWithStatement(routine); break;
    default: break;     // the empty statement leaves the token to the caller
    }
    // Registers not locked are given back after every statement, nested ones included.
    ReleaseUnlockedRegisters();
}

void CompileCompoundStatement(TSymbol* routine)
{
    // NextToken skips BEGIN or the semicolon, so "BEGIN END" compiles one empty statement.
    do {
        NextToken();
        CompileStatement(routine);
    } while (Work.Token == tkSemicolon);
    // A statement followed by anything but ";" or END ends up here.
    if (Work.Token != tkEnd)
        CompileError(ecEndOrSemicolonNeeded);
    NextToken();
}
