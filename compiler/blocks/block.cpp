/*
 * Compiles the block of a program or routine in a fixed order: declaration sections until BEGIN,
 * then entry code, the compound statement, exit code and a listing of unused symbols. One frame
 * counter is moved by VAR sections and then handed to the entry code; at scope level 2 it starts
 * at -8, below two display slots.
 */
#include "block.h"

#include "constdecl.h"
#include "errors.h"
#include "procdecl.h"
#include "procentry.h"
#include "regpool.h"
#include "scanner.h"
#include "statement.h"
#include "symbols.h"
#include "typedenoter.h"
#include "unused.h"
#include "vardecl.h"
#include "workdef.h"

void ParseDeclarationPart(std::int32_t& frameCounter)
{
    while (Work.Token != tkBegin) {
        const TToken section = Work.Token;
        NextToken();
        switch (section) {
        case tkVar: ParseVarSection(frameCounter, true); break;
        case tkType: ParseTypeSection(); break;
        case tkConst: ParseConstSection(); break;
        case tkProcedure:
        case tkFunction: ParseProcDeclaration(section); break;
        // Any token before BEGIN that is not a section keyword ends the compilation.
        default: CompileError(ecBeginNeeded);
        }
    }
}

void CompileBlock(TSymbol* routine)
{
    // The display slots of levels 1 to ScopeLevel lie just below fp.
    std::int32_t frameCounter = -4 * Work.ScopeLevel;
    // CheckResultAssignment reads this slot so that nested blocks may assign this function's
    // result; a level outside the array is not recorded.
    if (Work.ScopeLevel >= 0 && Work.ScopeLevel < MaxScopeLevels)
        Work.OpenRoutines[Work.ScopeLevel] = routine;
    ParseDeclarationPart(frameCounter);
    EmitProcEntry(routine, frameCounter);
    FlushAddressCache();
    ClearRegisterPool();
    CompileCompoundStatement(routine);
    EmitProcExit(routine);
    ListUnusedSymbols(CurrentScopeTree());
}
