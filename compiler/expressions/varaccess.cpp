// Variable access for the code generators: designator texts through the
// address-register cache, and loads that take a value from a register the
// buffered lines already hold it in.
#include "varaccess.h"

#include <string>

#include "addrcache.h"
#include "addrmode.h"
#include "buffer.h"
#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "labels.h"
#include "nesting.h"
#include "operands.h"
#include "predicates.h"
#include "regload.h"
#include "regpool.h"
#include "workdef.h"

namespace {

// A line after which no search of the buffer may go on backwards: a
// label of its own (placeholder labels begin with "@") or a call.
bool EndsBackwardSearch(const TAsmLine& line)
{
    return (!line.Label.empty() && line.Label[0] != '@') || IsRoutineCallOpcode(line.Opcode);
}

bool IsLockedRegister(std::string_view text)
{
    const int n = PoolIndex(text);
    return text.size() == 2 && IsRegisterLocked(n);
}

// No line from first to the last writes the register (any text that is
// no work register is never written this way).
bool RegisterUnchangedFrom(int first, std::string_view reg)
{
    if (PoolIndex(reg) < 0 || reg.size() != 2)
        return true;
    for (int i = first; i < Work.LineCount; ++i)
        if (LineWritesRegister(i, reg))
            return false;
    return true;
}

// A store whose address is computed in a register may reach any variable.
bool StoresThroughRegister(const TAsmLine& line)
{
    const std::string_view dest = line.Operand2;
    if (dest.empty() || dest[0] != '@' || dest == "@-sp")
        return false;
    return !TextContains(dest, ",fp)") && !RegisterOfOperand(dest).empty();
}

// Line k moved the value at text to or from a register; is that still so
// at the end of the buffer?
bool CandidateUsable(int k, std::string_view text)
{
    const TAsmLine& line = ReadLine(k);
    if (IsLockedRegister(line.Operand1) || IsLockedRegister(line.Operand2))
        return false;
    if (!OperandsUnchanged(k, k + 1, FindFlagSetter(Work.LineCount - 1)))
        return false;
    // Register contents by any write form, the address register of @rN,
    // and a variable in memory against stores through a pointer.
    if (!RegisterUnchangedFrom(k + 1, line.Operand1) || !RegisterUnchangedFrom(k + 1, line.Operand2))
        return false;
    if (text[0] == '@' && !RegisterUnchangedFrom(k + 1, RegisterOfOperand(text)))
        return false;
    for (int i = k + 1; i < Work.LineCount; ++i)
        if (StoresThroughRegister(ReadLine(i)))
            return false;
    return true;
}

// A value that a register can no longer change behind the text's back.
bool ReusableText(std::string_view text)
{
    if (text.empty())
        return false;
    if (text[0] != '@' || TextContains(text, ",fp)"))
        return true;
    return text.size() == 3 && text[1] == 'r' && text[2] >= '0' && text[2] <= '5';
}

// The register that reached the variable is given back: it stays in use
// while a cache entry names it, and otherwise nothing else owns it (a call
// among the designator's offsets flushed the entry its lookup made).
void LoadIntoNewRegister(std::string_view op, std::string_view text, TOperandText& reg)
{
    AllocRegister(reg);
    EmitInstruction(op, text, reg);
    ReleaseHeldRegister(text);
}

// The buffered "mov" of the immediate that is still valid; -1 for none.
// Its register must be free: one that an enclosing operator already took
// over holds that operator's operand, and the inner operator would release
// it for other values before the enclosing one reads it.
int FindImmediateLoad(std::string_view op, std::string_view immediate)
{
    for (int k = Work.LineCount - 1; k > 0; --k) {
        const TAsmLine& line = ReadLine(k);
        if (line.Opcode == op && line.Operand1 == immediate && PoolIndex(line.Operand2) >= 0 &&
            line.Operand2.size() == 2)
            return IsRegisterFree(PoolIndex(line.Operand2)) && CandidateUsable(k, line.Operand2) ? k : -1;
        if (EndsBackwardSearch(line))
            return -1;
    }
    return -1;
}

} // namespace

void CompileDesignator(TExprNode*& slot, TOperandText& text)
{
    const ExpressionLevel level;
    TExprNode* d = slot;
    if (d == nullptr) {
        text.clear();
        return;
    }
    if (d->Level == Work.ScopeLevel && d->Indirect == nullptr && d->AddressWanted == 1 &&
        IsConstLeaf(d->Offset)) {
        CompileVariableAccess(slot, text);
        return;
    }
    const std::uint64_t serial = AddrCacheLookup(slot, text);
    if (!text.empty())
        return;
    CompileVariableAccess(slot, text);
    // Compiling the offsets may have evicted the entry the lookup made.
    const int i = AddrCacheFind(serial);
    if (i < 0)
        return;
    String8 reg;
    BaseRegister(text, reg);
    if (reg.empty())
        AddrCacheRemove(i);
    else
        AddrCacheStore(i, text, reg);
}

bool LineWritesRegister(int i, std::string_view reg)
{
    const TAsmLine& line = ReadLine(i);
    const std::string_view op = line.Opcode;
    if (IsRoutineCallOpcode(op))
        return true;
    if (TextBegins(op, "btst") || TextBegins(op, "cmp.") || TextBegins(op, "bld") || TextBegins(op, "bild"))
        return false;
    // A one-operand instruction (neg, not, ext, shifts) writes its operand.
    const std::string_view dest = line.Operand2.empty() ? line.Operand1.view() : line.Operand2.view();
    if (TextBegins(op, "extu") && !line.Operand2.empty() && line.Operand1 == reg)
        return false;
    return dest == reg;
}

void ReloadWithBase(std::string_view text)
{
    if (!IsWorkRegister(text) || Work.WithBaseCount <= 0)
        return;
    // Reaching the first line undecided reloads: the save slot always
    // holds the base, so a reload is never wrong.  A label is undecided as
    // well: the jumps to it (a loop's way back among them, compiled later)
    // may come from past a call.
    const auto isJoin = [](std::string_view label) { return !label.empty() && label[0] != '@' && label[0] != '#'; };
    bool reload = true;
    for (int k = Work.LineCount - 1; k >= 0 && !isJoin(Work.PendingLabel); --k) {
        const TAsmLine& line = ReadLine(k);
        if (IsRoutineCallOpcode(line.Opcode))
            break;
        if ((line.Opcode == "mov.l" && line.Operand1 == text && line.Operand2 == "@-sp") ||
            line.Operand2 == text) {
            reload = false;
            break;
        }
        if (isJoin(line.Label))
            break;
    }
    if (!reload)
        return;
    for (int k = 0; k < Work.WithBaseCount && k < MaxWithBases; ++k) {
        if (Work.WithBases[k].BaseText == text) {
            EmitInstruction("mov.l", "@(" + std::to_string(Work.WithBases[k].SaveSlot) + ",fp)", text);
            return;
        }
    }
    CompileError(ecNoWithBase);
}

int FindReusableLoad(std::string_view text, std::string_view op)
{
    if (!ReusableText(text))
        return -1;
    for (int k = FindFlagSetter(Work.LineCount - 1); k > 0; --k) {
        const TAsmLine& line = ReadLine(k);
        if (line.Opcode == op && ((!line.Operand1.empty() && line.Operand1 == text) ||
                                  (!line.Operand2.empty() && line.Operand2 == text)))
            return CandidateUsable(k, text) ? k : -1;
        if (EndsBackwardSearch(line))
            return -1;
    }
    return -1;
}

void LoadVariable(TExprNode*& slot, std::string_view moveOpcode, TOperandText& reg)
{
    const int linesBefore = Work.LineCount;
    TOperandText text;
    CompileDesignator(slot, text);
    if (!Work.PendingLabel.empty()) {
        LoadIntoNewRegister(moveOpcode, text, reg);
        return;
    }
    // A candidate is looked for only over lines the designator's code did
    // not write: those lines change the registers a candidate would need.
    const int k = Work.LineCount == linesBefore ? FindReusableLoad(text, moveOpcode) : -1;
    if (k < 0) {
        LoadIntoNewRegister(moveOpcode, text, reg);
        return;
    }
    const TAsmLine& line = ReadLine(k);
    reg = line.Operand1 == text ? line.Operand2.view() : line.Operand1.view();
    MarkRegisterInUse(reg);
}

void CompileRegImmOperands(TExprNode*& node, TTypeDesc* type, TOperandText& right, TOperandText& left)
{
    if (Work.PendingLabel.empty() && IsIntegerConst(node->Right) && !TreeHasCall(node->Left)) {
        const std::string op = "mov" + std::string(SizeSuffix(type->Size));
        const std::string immediate = "#" + std::to_string(node->Right->Value.IntValue);
        const int k = FindImmediateLoad(op, immediate);
        if (k >= 0) {
            right = ReadLine(k).Operand2;
            const int n = PoolIndex(right);
            ClaimRegister(n);
            DisposeExpression(node->Right);
            // Locked while the left operand is compiled: a load of a variable
            // that this register was stored into would take it over and the
            // operation on the left would overwrite the constant.
            LockRegister(right);
            left = CompileToRegister(node->Left, type);
            UnlockRegister(right);
            return;
        }
    }
    left = CompileToRegister(node->Left, type);
    right = CompileExpression(node->Right, type);
}

void PushAddress(TExprNode*& slot)
{
    slot->AddressWanted = 1;
    TOperandText text;
    CompileDesignator(slot, text);
    if (!text.empty() && text[0] == '#') {
        TOperandText reg;
        AllocRegister(reg);
        EmitInstruction("mov.l", text, reg);
        EmitInstruction("mov.l", reg, "@-sp");
        ReleaseRegister(reg);
        return;
    }
    EmitInstruction("mov.l", text, "@-sp");
    ReleaseHeldRegister(text);
}

void TakeResultFromR0(TExprNode*& slot)
{
    ReleaseUnlockedRegisters();
    EvictRegisterFromCache(0);
    ClearRegisterSlot(0);
    MakeRegisterLeaf(slot, "r0", slot->ExprType);
}
