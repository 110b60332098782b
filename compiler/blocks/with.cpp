#include "with.h"
#include "withpass.h"

#include <string>
#include <vector>

#include "buffer.h"
#include "designator.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "labels.h"
#include "nops.h"
#include "regpool.h"
#include "scanner.h"
#include "scope.h"
#include "statement.h"
#include "symbols.h"
#include "workdef.h"

namespace {

// Too many WITH bases or WITH scopes at once.
constexpr int MaxRegisterBases = 2;

// One record of a WITH list, kept until the statement ends.
struct TWithItem {
    int Marker = 0;
    TOperandText BaseText;      // empty unless a save line was emitted
    TOperandText SlotText;
    bool Pushed = false;
};

bool IsImmediate(std::string_view text) { return !text.empty() && text.front() == '#'; }

// A call in the record's designator leaves its result in r0 and frees r0
// for the rest of the address code, which may then put the address there.
// Every call of the body would overwrite it: the base moves to another
// register.
void MoveBaseOutOfR0(TOperandText& base)
{
    if (base != "r0")
        return;
    TOperandText reg;
    AllocRegister(reg);
    EmitInstruction("mov.l", base, reg);
    base = reg;
}

// The record's address into a register that is saved in the next frame
// slot; r0 is kept out of the way so the base never lands there.
void CompileRecordBase(TExprNode*& designator, TWithItem& item, TOperandText& base)
{
    const bool r0InUse = IsRegisterInUse(0);
    FlushAddressCache();
    ReleaseUnlockedRegisters();
    MarkRegisterInUse(0);
    LockRegister("r0");
    item.Marker = NewWithMarker();
    CompileDesignator(designator, base);
    MoveBaseOutOfR0(base);
    UnlockRegister("r0");
    SetRegisterInUse(0, r0InUse);
    if (IsImmediate(base))
        return;
    TWithBase& entry = Work.WithBases[Work.WithBaseCount];
    entry.BaseText = base;
    const std::string slot = "@(" + std::to_string(entry.SaveSlot) + ",fp)";
    EmitInstruction("mov.l", base, slot);
    Work.WithBaseSaved = true;
    item.BaseText = base;
    item.SlotText = slot;
    LockRegister(base);
}

// Copies of the record's fields, addressed through the base, into the WITH
// scope being filled.
void OpenFields(TSymbol* firstField, std::string_view base)
{
    for (TSymbol* field = firstField; field; field = field->Next) {
        TSymbol* copy = nullptr;
        NewSymbol(copy);
        *copy = *field;
        copy->Left = nullptr;
        copy->Right = nullptr;
        copy->Next = nullptr;
        copy->InTree = 0;
        copy->WithBase = base;
        InsertNewSymbol(Work.WithScopes[Work.WithCount], copy);
    }
}

// One record of the list, starting at WITH or ","; true when it is the
// predefined REGISTERS record.
bool OpenRecord(std::vector<TWithItem>& items)
{
    TWithItem item;
    NextToken();
    // WITH a, b DO means WITH a DO WITH b DO: b may be a field of a, so the
    // fields opened so far are visible while b is read.
    const bool afterFirst = !items.empty();
    if (afterFirst)
        ++Work.WithCount;
    TSymbol* record = LookupIdentifier(KindsWithRecord);
    if (!record)
        CompileError(ecUndefinedIdentifier);
    NextToken();
    TExprNode* designator = nullptr;
    ParseDesignator(designator, record, 1);
    if (afterFirst)
        --Work.WithCount;
    TTypeDesc* type = designator->ExprType;
    if (!type || type->Kind != tyRecord)
        CompileError(ecTypeMismatch);
    designator->AddressWanted = 1;
    TOperandText base;
    CompileRecordBase(designator, item, base);
    PushWithBase(base);
    item.Pushed = !IsImmediate(base);
    OpenFields(type->FirstField, base);
    items.push_back(item);
    return type == Work.RegistersType;
}

void CloseRecord(const TWithItem& item)
{
    if (item.Pushed)
        UnlockRegister(PopWithBase());
    DropBaseReloadsWithoutCall(FindLabelledLine("@" + std::to_string(item.Marker)), item.BaseText, item.SlotText);
    ResolveWithMarker(item.Marker);
    DropUnusedBaseSave(item.BaseText, item.SlotText);
}

} // namespace

void PushWithBase(std::string_view baseText)
{
    if (Work.WithBaseCount >= MaxRegisterBases)
        CompileError(ecNestingTooDeep);
    if (IsImmediate(baseText))
        return;
    Work.WithBases[Work.WithBaseCount].BaseText = baseText;
    ++Work.WithBaseCount;
}

TOperandText PopWithBase()
{
    --Work.WithBaseCount;
    return Work.WithBases[Work.WithBaseCount].BaseText;
}

int NewWithMarker()
{
    const int n = NewLabelNumber();
    const std::string marker = "@" + std::to_string(n);
    DefineLabel(true, marker);
    EmitInstruction("bcc", marker, "");
    return n;
}

void ResolveWithMarker(int labelNumber)
{
    const int i = FindLabelledLine("@" + std::to_string(labelNumber));
    if (i < 0)
        return;
    Line(i).Label.clear();
    MakeNop(i);
}

void CompileWithStatement(TSymbol* routine)
{
    if (Work.WithCount >= MaxWithScopes)
        CompileError(ecNestingTooDeep);
    std::vector<TWithItem> items;
    bool registers = false;
    do {
        registers = OpenRecord(items);
    } while (Work.Token == tkComma);
    if (Work.Token != tkDo)
        CompileError(ecDoNeeded);
    ++Work.WithCount;
    NextToken();
    Work.AllowRegisterNames = registers;
    CompileStatement(routine);
    Work.AllowRegisterNames = false;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        CloseRecord(*it);
    --Work.WithCount;
    FreeSymbolTree(Work.WithScopes[Work.WithCount]);
}
