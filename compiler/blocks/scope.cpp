#include "scope.h"

#include <algorithm>
#include <string>
#include <vector>

#include "errors.h"
#include "exprtree.h"
#include "symbols.h"
#include "workdef.h"

namespace {

void FreeSymbol(TSymbol* symbol);

// A record's field list, linked through Next.
void FreeSymbolList(TSymbol* first)
{
    while (first) {
        TSymbol* next = first->Next;
        first->Next = nullptr;
        FreeSymbol(first);
        first = next;
    }
}

// A routine owns its parameter symbols (which may also stand in the tree of
// the routine's own level, where they are not freed).
void FreeParameterList(TSymbol* routine)
{
    TSymbol* param = routine->Params;
    routine->Params = nullptr;
    while (param) {
        TSymbol* next = param->Next;
        delete param;
        param = next;
    }
}

// A routine promised a body (FORWARD or interface) and never got one.
void CheckRoutineHasBody(const TSymbol* routine)
{
    if (Work.ReleasingAfterError || Work.ScopeLevel == 0 || routine->SubCode != stNone)
        return;
    if (routine->State == rsForward || routine->State == rsInterface)
        CompileErrorWithName(ecForwardBodyMissing, " ( " + routine->Name.str() + " )");
}

void FreeSymbol(TSymbol* symbol)
{
    switch (symbol->Kind) {
    case skConstant:
        if (symbol->Value.Kind == ckString)
            DisposeStringPieces(symbol->Value.Pieces);
        break;
    case skParameter:
        return;                         // owned by its routine's parameter list
    case skField:
        FreeSymbolList(symbol->Next);
        symbol->Next = nullptr;
        break;
    case skProcedure:
    case skFunction:
    case skInterruptProc:
        CheckRoutineHasBody(symbol);
        // Standard routines keep their parameters while inner levels close.
        if (symbol->SubCode != stNone && Work.ScopeLevel != 0)
            return;
        FreeParameterList(symbol);
        break;
    default:
        break;
    }
    delete symbol;
}

void FreeTypeDesc(TTypeDesc* desc)
{
    if (desc->Kind == tyPointer && desc->BaseSymbol && !desc->BaseSymbol->InTree)
        delete desc->BaseSymbol;
    if (desc->Kind == tyRecord)
        FreeSymbolList(desc->FirstField);
    delete desc;
}

// The level's descriptors from the oldest to the newest (the list is kept
// newest first).
void FreeTypeList(TTypeDesc*& head)
{
    std::vector<TTypeDesc*> descs;
    for (TTypeDesc* desc = head; desc; desc = desc->Next)
        descs.push_back(desc);
    std::reverse(descs.begin(), descs.end());
    for (TTypeDesc* desc : descs)
        FreeTypeDesc(desc);
    head = nullptr;
}

} // namespace

void FreeSymbolTree(TSymbol*& root)
{
    if (!root)
        return;
    FreeSymbolTree(root->Left);
    FreeSymbolTree(root->Right);
    // A routine without its body raises error 59 before anything is freed;
    // the node then stays in the tree, which the error path frees.
    FreeSymbol(root);
    root = nullptr;
}

void CloseScope()
{
    TSymbol*& tree = CurrentScopeTree();    // a level outside the tables is error 96
    const int level = Work.ScopeLevel;
    FreeTypeList(Work.TypeLists[level]);
    FreeSymbolTree(tree);
    Work.ScopeLevel = level - 1;
}

void ReleaseOpenScopes()
{
    Work.ReleasingAfterError = true;
    for (int level = MaxScopeLevels - 1; level >= 0; --level) {
        Work.ScopeLevel = level;
        FreeTypeList(Work.TypeLists[level]);
        FreeSymbolTree(Work.SymbolTrees[level]);
    }
    FreeSymbolTree(Work.ProgramSymbol);
    // The copies of record fields of the WITH statements left open.
    for (TSymbol*& scope : Work.WithScopes)
        FreeSymbolTree(scope);
    Work.ReleasingAfterError = false;
}
