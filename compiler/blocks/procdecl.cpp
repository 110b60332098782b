#include "procdecl.h"

#include <memory>

#include "block.h"
#include "errors.h"
#include "scanner.h"
#include "scope.h"
#include "symbols.h"
#include "typerules.h"
#include "workdef.h"

namespace {

// The parameters of a repeated heading, read only to be compared with the
// first heading's and freed again.
class ScratchParameters {
public:
    ScratchParameters() = default;
    ~ScratchParameters() { FreeParameters(list_); }
    ScratchParameters(const ScratchParameters&) = delete;
    ScratchParameters& operator=(const ScratchParameters&) = delete;

    TSymbol*& List() { return list_; }

private:
    TSymbol* list_ = nullptr;
};

bool IsFunctionKeyword(TToken keyword)
{
    return keyword == tkFunction;
}

// A repeated heading names the routine with the keyword of the first one.
void CheckRepeatedKeyword(const TSymbol* routine, TToken keyword)
{
    if (IsFunctionKeyword(keyword) != (routine->Kind == skFunction))
        CompileError(ecDiffersFromEarlierDeclaration);
}

// A repeated heading must give the first one's parameter list; a FORWARD
// function also its result type, while an interface function's result
// type name is read and the interface's type stays in force.
void ParseRepeatedHeading(const TSymbol* routine, bool resultMustMatch)
{
    ScratchParameters scratch;
    ParseParameterList(scratch.List());
    if (routine->Kind == skFunction) {
        const TTypeDesc* result = ParseResultTypeName();
        if (resultMustMatch && result != routine->SymType)
            CompileError(ecDiffersFromEarlierDeclaration);
    }
    if (!SameParameterLists(routine->Params, scratch.List()))
        CompileError(ecDiffersFromEarlierDeclaration);
}

// An interrupt procedure repeats INTERRUPT after its heading's ";".
void ParseRepeatedInterrupt(const TSymbol* routine)
{
    if (routine->Kind != skInterruptProc)
        return;
    Expect(tkInterrupt, ecDiffersFromEarlierDeclaration);
    NextToken();
    ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
}

// The body of a FORWARD routine; the state stays rsForward until the entry
// code, which gives such a routine its own frame set-up.
void CompleteForwardRoutine(TSymbol* routine, TToken keyword)
{
    CheckRepeatedKeyword(routine, keyword);
    NextToken();
    ParseRepeatedHeading(routine, true);
    EnterParameters(routine);
    ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
    ParseRepeatedInterrupt(routine);
    CompileBlock(routine);
}

// The body of a unit interface heading; the interface's result type stays.
void CompleteInterfaceRoutine(TSymbol* routine, TToken keyword)
{
    CheckRepeatedKeyword(routine, keyword);
    routine->State = rsBodyPending;
    NextToken();
    ParseRepeatedHeading(routine, false);
    ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
    ParseRepeatedInterrupt(routine);
    EnterParameters(routine);
    CompileBlock(routine);
}

void DeclareNewRoutine(TToken keyword)
{
    TSymbol* routine = NewProcSymbol(keyword);
    ParseParameterList(routine->Params);
    if (IsFunctionKeyword(keyword))
        ParseResultType(routine);
    routine->Offset = ParamListSize(routine->Params);
    ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
    if (Work.Token == tkInterrupt) {
        MarkInterruptProc(routine);
        ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
    }
    switch (Work.Token) {
    case tkForward: EmitForwardStub(routine); break;
    case tkAbsolute: ParseAbsoluteProc(routine); break;
    case tkExternal:
        // Calls use the plain name, which another assembly unit defines.
        routine->State = rsExternal;
        NextToken();
        break;
    default:
        EnterParameters(routine);
        CompileBlock(routine);
        break;
    }
}

} // namespace

void ParseProcDeclaration(TToken keyword)
{
    Expect(tkIdentifier, ecUndefinedIdentifier);
    EnterScopeLevel();
    TSymbol* earlier = LookupIdentifier(KindsAnyRoutine);
    if (earlier && earlier->Level == Work.ScopeLevel) {
        if (earlier->State == rsForward)
            CompleteForwardRoutine(earlier, keyword);
        else if (earlier->State == rsInterface)
            CompleteInterfaceRoutine(earlier, keyword);
        else
            CompileError(ecDuplicateIdentifier);
    } else {
        DeclareNewRoutine(keyword);
    }
    ExpectAndSkip(tkSemicolon, ecSemicolonNeeded);
    CloseScope();
}

TSymbol* NewProcSymbol(TToken keyword)
{
    TSymbol* routine = nullptr;
    NewSymbol(routine);
    std::unique_ptr<TSymbol> owner(routine);     // until a tree holds it
    routine->Name = Work.TokenName;
    routine->DeclNumber = Work.SourceLineCount;
    routine->Kind = IsFunctionKeyword(keyword) ? skFunction : skProcedure;
    routine->Flag = 0;
    routine->Level = Work.ScopeLevel;
    routine->Offset = 0;
    routine->State = rsNormal;
    InsertSymbol(Work.SymbolTrees[Work.ScopeLevel - 1], routine);
    owner.release();
    NextToken();
    return routine;
}
