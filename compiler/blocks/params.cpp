/*
 * Parses formal parameter lists into a chain of symbols kept in declaration order, appending
 * through a tail pointer, then gives each parameter its frame offset by walking the chain from the
 * end. Each group's type is set only after its colon, so names are appended untyped first.
 * ParseResultType has to run after the offsets are assigned, because it raises every one of them
 * by the size of the result slot. The remaining functions compare, enter or free the finished
 * chain.
 */
#include "params.h"

#include <vector>

#include "errors.h"
#include "operands.h"
#include "scanner.h"
#include "symbols.h"
#include "typedenoter.h"
#include "workdef.h"

namespace {


// Any reserved word but VAR and IMPLEMENTATION cannot name a parameter.
bool IsReservedParamName(TToken token)
{
    // Relies on the token order: every token from tkDo up to, but not including, tkImplementation
    // counts as reserved, except VAR, which may open a group.
    return token >= tkDo && token < tkImplementation && token != tkVar;
}

void AppendParameter(TSymbol**& tail, bool isVar)
{
    TSymbol* param = nullptr;
    NewSymbol(param);
    param->Name = Work.TokenName;
    param->DeclNumber = Work.SourceLineCount;
    param->Kind = skParameter;
    param->SubCode = isVar ? 1 : 0;
    // Flag is set only for a VAR parameter compiled while switch V is on.
    param->Flag = isVar && Work.SwitchV ? 1 : 0;
    param->Level = Work.ScopeLevel;
    *tail = param;
    tail = &param->Next;
}

// ":" and a type name; the token stays at the name.
TTypeDesc* TypeAfterColon()
{
    Expect(tkColon, ecColonNeeded);
    NextToken();
    Expect(tkIdentifier, ecUndefinedIdentifier);
    TSymbol* typeName = LookupIdentifier(KindsTypeName);
    if (!typeName)
        CompileError(ecUndefinedIdentifier);
    return typeName->SymType;
}

// One group "[VAR] name {, name} : type", called with the token after "("
// or ";" read.
void ParseParameterGroup(TSymbol*& list, TSymbol**& tail)
{
    if (IsReservedParamName(Work.Token))
        CompileError(ecReservedWord);
    if (Work.Token != tkIdentifier && Work.Token != tkVar)
        CompileError(ecInvalidCharacter);
    const bool isVar = Work.Token == tkVar;
    if (isVar)
        NextToken();
    for (;;) {
        Expect(tkIdentifier, ecUndefinedIdentifier);
        AppendParameter(tail, isVar);
        NextToken();
        if (Work.Token != tkComma)
            break;
        NextToken();
    }
    TTypeDesc* type = TypeAfterColon();
    // The scan starts at the list's head, but only parameters still without a type, which are this
    // group's names, take the type just read.
    for (TSymbol* param = list; param; param = param->Next)
        if (!param->SymType)
            param->SymType = type;
    NextToken();
}

// The bytes between fp + 4 and the return address.
std::int32_t ResultSlotSize(const TTypeDesc* result)
{
    switch (result->Kind) {
    case tyChar:
    case tyInteger:
    case tyByte:
    case tyWord:
    case tyBoolean:
    case tyEnum: return 2;
    case tyLongint:
    case tyAddress:
    case tyPointer: return 4;
    case tyReal:
    case tyString: return 0;
    default: CompileError(ecResultKind);
    }
}

// A result lives in a register or in a slot of its own: arrays, records,
// subranges and files have neither.
bool IsResultKind(TTypeKind kind)
{
    switch (kind) {
    case tyArray:
    case tyRecord:
    case tyVariant:
    case tySubrange:
    case tyText:
    case tyFileOf: return false;
    default: return true;
    }
}

} // namespace

void ParseParameterList(TSymbol*& list)
{
    if (Work.Token != tkLParen)
        return;
    TSymbol** tail = &list;
    do {
        NextToken();
        ParseParameterGroup(list, tail);
    } while (Work.Token == tkSemicolon);
    Expect(tkRParen, ecRightParenNeeded);
    NextToken();
    AssignParamOffsets(list);
}

void AssignParamOffsets(TSymbol* list)
{
    std::vector<TSymbol*> params;
    for (TSymbol* param = list; param; param = param->Next)
        params.push_back(param);
    std::int32_t running = ParamOffset();
    // Walking backwards gives the last parameter the lowest offset. For example, with (a: INTEGER;
    // b: BYTE) and a start of P, b gets P+1 and the running offset becomes P+2, then a gets P+2
    // and it becomes P+4.
    for (auto it = params.rbegin(); it != params.rend(); ++it) {
        TSymbol* param = *it;
        if (param->SubCode == 1) {
            param->Offset = running;
            // A VAR parameter takes a 4-byte address whatever its type.
            running = TargetSize(std::int64_t{running} + 4);
        } else {
            // A one-byte value sits in the low byte of its pushed word, one above the word's
            // offset.
            param->Offset = running + (param->SymType->Size == 1 ? 1 : 0);
            running = TargetSize(std::int64_t{running} + AlignEven(param->SymType->Size));
        }
    }
}

TTypeDesc* ParseResultTypeName()
{
    TTypeDesc* result = TypeAfterColon();
    NextToken();
    return result;
}

void ParseResultType(TSymbol* routine)
{
    TTypeDesc* result = TypeAfterColon();
    if (!IsResultKind(result->Kind))
        CompileError(ecResultTypeUndefined);
    routine->SymType = result;
    const std::int32_t slot = ResultSlotSize(result);
    // Every offset is raised by the slot size, 0 for REAL and STRING, so running this twice would
    // shift the offsets twice.
    for (TSymbol* param = routine->Params; param; param = param->Next)
        param->Offset += slot;
    NextToken();
}

bool SameParameterLists(const TSymbol* a, const TSymbol* b)
{
    for (; a && b; a = a->Next, b = b->Next)
        if (a->Name != b->Name || a->SymType != b->SymType || a->SubCode != b->SubCode)
            return false;
    // A pair still equal at this point matches only if both chains ended together.
    return !a && !b;
}

void EnterParameters(TSymbol* routine)
{
    for (TSymbol* param = routine->Params; param; param = param->Next)
        InsertSymbol(CurrentScopeTree(), param);
}

void FreeParameters(TSymbol*& list)
{
    while (list) {
        TSymbol* next = list->Next;
        delete list;
        list = next;
    }
}
