/*
 * Parses a unit's heading, interface part and implementation part. ParseUnitSections reads VAR,
 * TYPE, CONST, PROCEDURE and FUNCTION sections in any order, sending routines to the parser each
 * part passes in. Both parts put their variables in the work area, counted by
 * Work.InterfaceVarOffset. An interface heading opens a scope level for its parameters and closes
 * it again. It then writes a jump stub unless ABSOLUTE follows.
 */
#include "unit.h"

#include <string>

#include "buffer.h"
#include "constdecl.h"
#include "errors.h"
#include "procdecl.h"
#include "procdirectives.h"
#include "scanner.h"
#include "scope.h"
#include "symbols.h"
#include "typedenoter.h"
#include "typerules.h"
#include "vardecl.h"
#include "workdef.h"

namespace {

bool IsSectionKeyword(TToken token)
{
    return token == tkVar || token == tkType || token == tkConst || token == tkProcedure ||
           token == tkFunction;
}

// The sections of an interface or implementation part; routines go to the
// given parser, variables into the unit's work area.
void ParseUnitSections(void (*parseRoutine)(TToken keyword))
{
    // The loop stops at the first token that is not a section keyword, and the caller must deal
    // with that token.
    while (IsSectionKeyword(Work.Token)) {
        const TToken section = Work.Token;
        NextToken();
        switch (section) {
        case tkVar: ParseVarSection(Work.InterfaceVarOffset, false); break;
        case tkType: ParseTypeSection(); break;
        case tkConst: ParseConstSection(); break;
        // Only PROCEDURE or FUNCTION can reach this case, because of the loop's guard.
        default: parseRoutine(section); break;
        }
    }
}

// ABSOLUTE or INTERRUPT after an interface heading; true for ABSOLUTE.
bool ParseHeadingDirective(TSymbol* routine)
{
    if (Work.Token == tkAbsolute) {
        ParseAbsoluteProc(routine);
        ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
        return true;
    }
    if (Work.Token == tkInterrupt) {
        MarkInterruptProc(routine);
        ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
    }
    return false;
}

} // namespace

void ParseUnitHeading()
{
    NextToken();
    Expect(tkIdentifier, ecUndefinedIdentifier);
    Work.ProgramName = Work.TokenName;
    NextToken();
    Work.PendingLabel.clear();
    ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
}

void ParseInterfacePart()
{
    ParseUnitSections(ParseInterfaceProcHeading);
}

void ParseInterfaceProcHeading(TToken keyword)
{
    Expect(tkIdentifier, ecUndefinedIdentifier);
    EnterScopeLevel();
    // A routine or function of the same name found by the lookup is a duplicate.
    if (LookupIdentifier(KindsProcOrFunc))
        CompileError(ecDuplicateIdentifier);
    TSymbol* routine = NewProcSymbol(keyword);
    ParseParameterList(routine->Params);
    if (keyword == tkFunction)
        ParseResultType(routine);
    // The routine's offset is the total size of its parameter list.
    routine->Offset = ParamListSize(routine->Params);
    ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
    const bool absolute = ParseHeadingDirective(routine);
    // The parameters live in the routine's own list, not in this level.
    CloseScope();
    // An ABSOLUTE routine gets no stub, so its State is left as it was.
    if (!absolute)
        EmitInterfaceStub(routine);
}

void EmitInterfaceStub(TSymbol* routine)
{
    routine->State = rsInterface;
    EmitJumpToBody(routine);
}

void ParseImplementationPart()
{
    ExpectAndSkip(tkImplementation, ecImplementationNeeded);
    // Routines here go to the full declaration parser, which also parses their bodies.
    ParseUnitSections(ParseProcDeclaration);
}
