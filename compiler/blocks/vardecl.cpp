// VAR sections.  A frame variable lives at a negative offset from fp; a
// unit's variable at an offset in the unit's work area NAME.WORK; ABSOLUTE
// and EXTERNAL variables are reached by a name that an equ line (or another
// assembly unit) defines.
#include "vardecl.h"

#include <cctype>
#include <string>

#include "buffer.h"
#include "constdecl.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "operands.h"
#include "scanner.h"
#include "sourcefiles.h"
#include "symbols.h"
#include "typedenoter.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

void EmitEquText(const TSymbol* symbol, std::string_view value)
{
    if (Work.EquLinesHeld)
        return;
    TOperandText name;
    SymbolAsmName(symbol, name);
    String64 padded;
    PadToOperandColumn(name.view(), padded);
    EmitWholeRawLine(padded.str() + "equ\t" + std::string(value));
    ++Work.EquLinesWritten;
}

// Reads one or more names separated by ",", each a new variable of the
// current level; returns the first, the others linked through Next.
TSymbol* ParseNameList()
{
    TSymbol* first = nullptr;
    TSymbol** tail = &first;
    for (;;) {
        if (Work.Token != tkIdentifier)
            CompileError(ecInvalidCharacter);
        TSymbol* symbol = nullptr;
        NewSymbol(symbol);
        symbol->Kind = skVariable;
        symbol->SubCode = 0;
        symbol->Level = Work.ScopeLevel;
        symbol->Name = Work.TokenName;
        symbol->DeclNumber = Work.SourceLineCount;
        InsertNewSymbol(CurrentScopeTree(), symbol);
        *tail = symbol;
        tail = &symbol->Next;
        NextToken();
        if (Work.Token != tkComma)
            return first;
        NextToken();
    }
}

// Takes back the last n raw lines of the last buffered line.
void RemoveEquLines(int n)
{
    if (n == 0)
        return;
    // Lines written while the buffer was empty are already in the file.
    if (Work.LineCount == 0)
        CompileErrorWithName(ecReservedWord, "EXTERNAL");
    if (!RemoveLastRawLines(Line(Work.LineCount - 1).RawLines, n))
        CompileErrorWithName(ecReservedWord, "EXTERNAL");
}

// Does the rest of the source line, after the current ";", begin with
// EXTERNAL?  Equ lines written while the buffer is empty go straight to the
// file, where EXTERNAL could no longer take them back.
bool ExternalFollowsOnLine()
{
    const std::string text = std::string(1, Work.CurChar) + std::string(UnscannedRest());
    std::size_t i = text.find_first_not_of(" \t");
    std::string word;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    return word == "EXTERNAL";
}

std::string SignedDecimal(std::int32_t value)
{
    if (value < 0)
        return "-" + std::to_string(-static_cast<std::int64_t>(value));
    return "+" + std::to_string(value);
}

// Where an ABSOLUTE clause puts its variables: the kind, level and offset
// they take and the value of their equ line (empty: none).
struct TPlacement {
    TSymbolKind Kind = skNamedVar;
    std::int32_t Level = 0;
    bool KeepLevel = true;
    std::int32_t Offset = 0;
    TByte SubCode = 0;          // 1: reached through the address in the slot, as a VAR parameter
    std::string EquValue;
};

void PlaceAtConstant(TExprNode* leaf, TTypeDesc* type, bool nextOf, TPlacement& place)
{
    if (nextOf)
        CompileError(ecNextofNotAllowedHere);
    const TTypeDesc* constType = leaf->ExprType;
    if (leaf->Value.Kind != ckInteger || constType == nullptr ||
        (constType->Kind != tyInteger && constType->Kind != tyByte && constType->Kind != tyLongint &&
         constType->Kind != tyAddress))
        CompileError(ecIntegerConstantNeeded);
    std::int32_t address = leaf->Value.IntValue;
    if (type->Size != 1)
        address = AlignEven(address);
    place.Offset = address;
    place.EquValue = std::to_string(address);
}

// The designator's text as the equ value: the operand without its "#".
std::string DesignatorName(TExprNode*& leaf)
{
    leaf->AddressWanted = 1;
    TOperandText text;
    CompileDesignator(leaf, text);
    std::string value(text.view());
    if (!value.empty() && value.front() == '#')
        value.erase(0, 1);
    return value;
}

void PlaceAtNamedVar(TExprNode*& leaf, TTypeDesc* type, bool nextOf, TPlacement& place)
{
    const std::int32_t namedSize = leaf->ExprType != nullptr ? leaf->ExprType->Size : 0;
    const std::string text = DesignatorName(leaf);
    if (!nextOf)
        place.EquValue = text;
    else if (type->Size == 1)
        place.EquValue = text + "+" + std::to_string(namedSize);
    else
        place.EquValue = "(" + text + "+" + std::to_string(namedSize) + "+1)/2*2";
}

void PlaceAtFrameVar(const TExprNode* leaf, bool nextOf, TPlacement& place)
{
    const TSymbol* named = LookupScopeLevels(KindsVariableTarget, leaf->Name.view());
    if (named == nullptr)
        CompileError(ecUndefinedIdentifier);
    const bool global = named->Level <= 1;
    if (global && Work.StackText.empty())
        CompileError(ecStackNotDefined);
    std::int32_t displacement = 0;
    if (nextOf) {
        if (named->Level != 1)
            CompileError(ecNextofNotAllowedHere);
        if (Work.StackText.empty())
            CompileError(ecDataAddressUndefined);
        const std::int32_t size = named->SymType != nullptr ? named->SymType->Size : 0;
        displacement = -AlignEven(size);
    }
    place.Offset = named->Offset + displacement;
    if (global) {
        place.Kind = skNamedVar;
        place.EquValue = named->Name.str();
        if (displacement != 0)
            place.EquValue += SignedDecimal(displacement);
    } else {
        place.Kind = skVariable;
        place.Level = named->Level;
        place.KeepLevel = false;
    }
}

void PlaceAtParameter(const TExprNode* leaf, bool nextOf, TPlacement& place)
{
    if (nextOf)
        CompileError(ecNextofNotAllowedHere);
    const TSymbol* named = LookupScopeLevels(KindsVariableTarget, leaf->Name.view());
    if (named == nullptr)
        CompileError(ecUndefinedIdentifier);
    // Over a VAR parameter the alias is the variable passed: it is reached
    // through the same address slot.
    place.Kind = skParameter;
    place.Level = named->Level;
    place.KeepLevel = false;
    place.Offset = named->Offset;
    place.SubCode = named->Kind == skParameter && named->SubCode == 1 ? 1 : 0;
}

}  // namespace

void ParseVarSection(std::int32_t& offset, bool stackFrame)
{
    if (Work.Token != tkIdentifier)
        CompileError(ecInvalidCharacter);
    do {
        TSymbol* list = ParseNameList();
        if (Work.Token != tkColon)
            CompileError(ecColonNeeded);
        NextToken();
        TTypeDesc* type = nullptr;
        ParseTypeDenoter(type);
        if (Work.Token == tkSemicolon) {
            const std::int32_t before = offset;
            Work.EquLinesWritten = 0;
            Work.EquLinesHeld = ExternalFollowsOnLine();
            if (stackFrame)
                AllocateStackVars(list, type, offset);
            else
                AllocateWorkVars(list, type, offset);
            Work.EquLinesHeld = false;
            if (Work.Token == tkAbsolute)
                CompileError(ecReservedWord);
            if (Work.Token == tkExternal) {
                // The counter goes back to exactly where it stood, so that no
                // later variable shares a slot with one declared before.
                offset = before;
                ParseExternalVars(list);
            }
        } else if (Work.Token == tkAbsolute) {
            ParseAbsoluteVar(list, type);
        } else {
            CompileError(ecSemicolonNeeded);
        }
    } while (Work.Token == tkIdentifier);
}

namespace {

// How far below \stack the main program's frame pointer lies: the start-up
// call's return address and the saved frame pointer (as above every
// routine's frame), and the display pointer the main program saves.
std::int64_t MainFrameBelowStack() { return ParamOffset() + 4; }

} // namespace

void AllocateStackVars(TSymbol* list, TTypeDesc* type, std::int32_t& counter)
{
    for (TSymbol* v = list; v != nullptr; v = v->Next) {
        // The frame grows down from fp (all but one-byte variables at even
        // offsets); its extent may not pass the address space.
        const std::int32_t size = type->Size;
        std::int64_t next = std::int64_t{counter} - size;
        if (size != 1 && next % 2 != 0)
            --next;
        counter = -TargetSize(-next);
        v->SymType = type;
        v->Offset = counter;
        if (v->Level == 1 && !Work.StackText.empty())
            EmitEquText(v, "\\stack" + std::to_string(std::int64_t{counter} - MainFrameBelowStack()));
    }
    NextToken();
}

void AllocateWorkVars(TSymbol* list, TTypeDesc* type, std::int32_t& counter)
{
    const std::string work = Work.ProgramName.str() + ".WORK";
    for (TSymbol* v = list; v != nullptr; v = v->Next) {
        v->Kind = skNamedVar;
        v->SymType = type;
        v->Offset = counter;
        EmitEquText(v, counter == 0 ? work : work + "+" + std::to_string(counter));
        counter = AlignEven(TargetSize(std::int64_t{counter} + type->Size));
    }
    NextToken();
}

void ParseAbsoluteVar(TSymbol* list, TTypeDesc* type)
{
    NextToken();
    bool nextOf = false;
    if (Work.Token == tkNextof) {
        nextOf = true;
        NextToken();
    }
    TExprNode* leaf = nullptr;
    ParseExpression(leaf);
    if (Work.Token == tkColon) {
        DisposeExpression(leaf);
        NextToken();
        ParseExpression(leaf);
    }
    if (Work.Token != tkSemicolon) {
        DisposeExpression(leaf);
        CompileError(ecSemicolonNeeded);
    }
    if (leaf == nullptr || leaf->IsLeaf == 0)
        CompileError(ecIntegerConstantNeeded);
    TPlacement place;
    switch (leaf->Mode) {
    case omConstant: PlaceAtConstant(leaf, type, nextOf, place); break;
    case omLabel:
        if (nextOf)
            CompileError(ecNextofNotAllowedHere);
        place.EquValue = DesignatorName(leaf);
        break;
    case omSymbol: PlaceAtNamedVar(leaf, type, nextOf, place); break;
    case omVariable: PlaceAtFrameVar(leaf, nextOf, place); break;
    case omParameter: PlaceAtParameter(leaf, nextOf, place); break;
    default: CompileError(ecIntegerConstantNeeded);
    }
    DisposeExpression(leaf);
    // Every name of the list takes the type and the place: they are aliases.
    for (TSymbol* v = list; v != nullptr; v = v->Next) {
        v->SymType = type;
        v->Kind = place.Kind;
        v->Offset = place.Offset;
        v->SubCode = place.SubCode;
        if (!place.KeepLevel)
            v->Level = place.Level;
        if (!place.EquValue.empty())
            EmitEquText(v, place.EquValue);
    }
    NextToken();
}

void ParseExternalVars(TSymbol* list)
{
    NextToken();
    if (Work.Token != tkSemicolon)
        CompileError(ecSemicolonNeeded);
    RemoveEquLines(Work.EquLinesWritten);
    Work.EquLinesWritten = 0;
    for (TSymbol* v = list; v != nullptr; v = v->Next) {
        v->Kind = skNamedVar;
        v->SubCode = 0;
        v->Level = 0;
        v->Offset = 0;
    }
    NextToken();
}
