#include "loadstore.h"

#include <cstdint>
#include <string>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "epilogue.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regtrack.h"
#include "window.h"
#include "workdef.h"

namespace {

std::string_view Cut8(std::string_view s) { return s.substr(0, 8); }

bool NextIsBranch(int i)
{
    const int k = NextRealLine(i + 1);
    return k < Work.LineCount && IsBranchLine(ReadLine(k));
}

bool LeavesCode(int i)
{
    const TAsmLine& line = Line(i);
    return IsBranchLine(line) || line.Opcode == "jmp" || line.Opcode == "rts" || line.Opcode == "rte";
}

// An I/O port data or direction register, with or without "@": every read
// of it counts.
bool IsPortOperand(std::string_view op)
{
    if (!op.empty() && op[0] == '@')
        op.remove_prefix(1);
    return IsPortRegister(op);
}

// Line i writes register reg: a move or operation into it, or a
// one-operand instruction on it.
bool WritesRegister(int i, std::string_view reg)
{
    const TAsmLine& line = Line(i);
    if (TextBegins(line.Opcode, "cmp.") || line.Opcode == "btst" || line.Opcode == "nop")
        return false;
    if (line.Operand2 == reg || RegisterWrittenBy(i) == reg)
        return true;
    return line.Operand2.empty() && line.Operand1 == reg && line.Opcode != "jsr" && line.Opcode != "jmp";
}

bool MentionsText(int i, std::string_view s)
{
    return TextContains(Line(i).Operand1, s) || TextContains(Line(i).Operand2, s);
}

// Lines i to j: a line that writes a register of mask `regs`, or a store
// into memory while `readsMemory` is set.
bool RangeDisturbs(int i, int j, unsigned regs, bool readsMemory)
{
    for (int k = i; k <= j; ++k) {
        const String8 written = RegisterWrittenBy(k);
        if (!written.empty() && (RegisterMask(written) & regs) != 0)
            return true;
        for (int r = 0; r < 6; ++r)
            if ((regs & (1u << r)) != 0 && WritesRegister(k, "r" + std::to_string(r)))
                return true;
        if (readsMemory && Line(k).Operand2[0] == '@' && Line(k).Operand2 != "@-sp")
            return true;
    }
    return false;
}

// The registers that lines d to a read before they load them: the values
// the run takes from the lines before it.  A move into a register loads it;
// every other mention of a register reads it.
unsigned RunInputs(int d, int a)
{
    unsigned inputs = 0;
    unsigned loaded = 0;
    for (int k = d; k <= a; ++k) {
        const TAsmLine& line = ReadLine(k);
        const bool move = TextBegins(line.Opcode, "mov.") && IsWorkRegister(line.Operand2);
        const unsigned read = RegisterMask(line.Operand1) | (move ? 0u : RegisterMask(line.Operand2));
        inputs |= read & ~loaded;
        if (move)
            loaded |= RegisterMask(line.Operand2);
    }
    return inputs;
}

// The instruction itself may end a repeated run: a load from memory, an
// addition of work registers or a zero extension.
bool CanEndRun(const TAsmLine& line)
{
    const bool load = TextBegins(line.Opcode, "mov.") && line.Operand1[0] == '@' && line.Operand1 != "@sp+" &&
                      IsWorkRegister(line.Operand2);
    const bool add = TextBegins(line.Opcode, "add.") && IsWorkRegister(line.Operand1) && IsWorkRegister(line.Operand2);
    return load || add || TextBegins(line.Opcode, "extu.");
}

bool IsRunEnd(int a)
{
    const TAsmLine& line = Line(a);
    return line.Label.empty() && CanEndRun(line) && !NextIsBranch(a);
}

// The texts are a few bytes long: a byte loop over them costs less than the
// library's string hash, called three times.
std::size_t AddTextBytes(std::size_t h, std::string_view text)
{
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return h * 31 + text.size();
}

std::size_t InstructionHash(const TAsmLine& line)
{
    std::size_t h = 0xcbf29ce484222325u;
    h = AddTextBytes(h, line.Opcode);
    h = AddTextBytes(h, line.Operand1);
    return AddTextBytes(h, line.Operand2);
}

// For every line whose instruction can end a run, the nearest line above
// it that a backward search may reach and that is the same instruction
// (opcode and operands); 0 when none.  A search from line a stops at a
// labelled line or a call, so the answer counts only when it lies above no
// such stop.  Built once per pass: lines below the one being looked at
// never change during the pass.  The latest line of each instruction is
// found through an open-addressed table of line numbers (0 for an empty
// place), at least twice as large as the lines it holds: one allocation a
// pass, where a map of nodes allocated one for every instruction.
struct TEarlierRuns {
    std::vector<int> Same;
    std::vector<int> Stop;
    std::vector<int> Latest;

    // The place in Latest of the line's instruction: the one holding the
    // latest line of the same instruction, or the empty one where it goes.
    int& LatestOf(const TAsmLine& line)
    {
        const std::size_t mask = Latest.size() - 1;
        std::size_t at = InstructionHash(line) & mask;
        while (Latest[at] != 0 && !SameInstruction(ReadLine(Latest[at]), line))
            at = (at + 1) & mask;
        return Latest[at];
    }

    void Build()
    {
        const int n = Work.LineCount;
        Same.assign(static_cast<std::size_t>(n), 0);
        Stop.assign(static_cast<std::size_t>(n), 0);
        std::size_t places = 16;
        while (places < 2 * static_cast<std::size_t>(n))
            places *= 2;
        Latest.assign(places, 0);
        int stop = 0;
        for (int k = 1; k < n; ++k) {
            const TAsmLine& line = ReadLine(k);
            Stop[static_cast<std::size_t>(k)] = stop;
            if (CanEndRun(line)) {
                int& seen = LatestOf(line);
                Same[static_cast<std::size_t>(k)] = seen;
                seen = k;
            }
            if (!LineUnlabelled(k) || IsCallOrTrapLine(k))
                stop = k;
        }
    }

    // The earlier line identical to line a, found before a stop; -1 when none.
    int Earlier(int a) const
    {
        const int same = Same[static_cast<std::size_t>(a)];
        return same >= 1 && same > Stop[static_cast<std::size_t>(a)] ? same : -1;
    }
};

void RepeatedLoadRunAt(int a, const TEarlierRuns& runs)
{
    // Most lines have no earlier twin: that answer is the cheaper one.
    const int b = runs.Earlier(a);
    if (b < 0 || !IsRunEnd(a))
        return;
    int c = b;
    int d = a;
    for (int i = a, j = b; ; --i, --j) {
        if (i >= 0 && Line(i).Operand2 == "@-sp")
            return;
        if (i == a)
            continue;
        if (i <= b || j < 0 || !SameInstruction(i, j))
            break;
        d = i;
        c = j;
    }
    const TAsmLine& first = Line(d);
    if (!TextBegins(first.Opcode, "mov.") || !TextBegins(first.Operand1, "@(") || !TextContains(first.Operand1, ",fp)"))
        return;
    for (int k = c + 1; k <= b; ++k)
        if (IsPlaceholderLine(k))
            return;
    for (int k = d; k <= a; ++k)
        if (IsPlaceholderLine(k))
            return;
    const TAsmLine& last = Line(a);
    const std::string_view r = last.Operand2.empty() ? last.Operand1.view() : last.Operand2.view();
    for (int k = b + 1; k < d; ++k) {
        const TAsmLine& line = Line(k);
        if (IsCallOrTrapLine(k) || line.Opcode == "bra")
            return;
        const bool negNot = (TextBegins(line.Opcode, "neg.") || TextBegins(line.Opcode, "not.")) && line.Operand1 == r;
        if (negNot || (!TextBegins(line.Opcode, "cmp.") && line.Operand2 == r))
            return;
    }
    const String48 slot = first.Operand1;
    for (int k = c + 1; k < d; ++k)
        if (Line(k).Operand1 == slot.view() || Line(k).Operand2 == slot.view())
            return;
    // The repeated run must compute the same value: nothing between the runs
    // may change a register it uses, nor memory it reads beyond the slot.
    bool readsMemory = false;
    for (int k = d + 1; k <= a; ++k)
        readsMemory = readsMemory || Line(k).Operand1[0] == '@';
    if (RangeDisturbs(b + 1, d - 1, RegistersUsed(d, a), readsMemory))
        return;
    // Nor may the earlier run change a value the run takes in: after
    // "add.l r2,r1" a second "add.l r2,r1" adds again.
    if (RangeDisturbs(c, b, RunInputs(d, a), readsMemory))
        return;
    for (int k = d; k <= a; ++k)
        MakeNop(k);
}

void LoadBeforeCallAt(int a)
{
    if (!IsMoveToWorkRegister(a) || Line(a).Operand1 == "@sp+" || NextIsBranch(a))
        return;
    const String8 r = Line(a).Operand2;
    for (int k = a + 1; k < Work.LineCount && LineUnlabelled(k); ++k) {
        if (MentionsText(k, r))
            return;
        if (Line(k).Opcode == "bsr") {
            MakeNop(a);
            return;
        }
        // A bsr has ended the search above: what it calls takes its
        // arguments on the stack or in the data after the call, not in a
        // work register.  A jump through a register or a trap may read any
        // register; past a branch the value may be used where the branch goes.
        if (IsCallOrTrapLine(Line(k)) || LeavesCode(k))
            return;
    }
}

void StoreReloadAt(int a)
{
    if (a < 2 || !LineUnlabelled(a) || !LineUnlabelled(a - 1))
        return;
    if (!IsMoveToWorkRegister(a - 1) || !IsMoveFromWorkRegister(a - 2) || !SameOpcode(a - 1, a - 2) ||
        !Op1EqualsOp2(a - 1, a - 2))
        return;
    const String8 r1 = Line(a - 2).Operand1;
    const String8 r2 = Line(a - 1).Operand2;
    const TOperandText m = Line(a - 2).Operand2;
    // A port reads back what the device shows, not what was stored; a place
    // addressed through r2 moves when r2 is loaded first.
    if (IsPortOperand(m) || TextContains(m, r2))
        return;
    const int br = NextRealLine(a);
    if (br >= Work.LineCount || !IsBranchLine(Line(br))) {
        Line(a - 2).Operand2 = r2;
        Line(a - 1).Operand1 = r2;
        Line(a - 1).Operand2 = m;
        return;
    }
    int c = FindTargetLine(br + 1, Line(br).Operand1);
    if (c < 0)
        return;
    if (const int call = FindCallOrTrapIn(br + 1, c - 1); call >= 0)
        c = call;
    if (const int load = FindLoadIn(br + 1, c - 1, r2); load >= 0)
        c = load;
    --c;
    if (FindMentionIn(br + 1, c, r2) < 0) {
        MakeNop(a - 1);
        return;
    }
    if (FindLoadIn(br + 1, c, r1) >= 0)
        return;
    for (int k = br + 1; k <= c; ++k)
        if (WritesRegister(k, r1) || WritesRegister(k, r2))
            return;
    for (int k = br; k <= c; ++k)
        RenameRegisterInLine(k, r2, r1);
    MakeNop(a - 1);
}

void StoreBranchAt(int a)
{
    if (a < 2 || !LineUnlabelled(a) || !IsBranchLine(Line(a)))
        return;
    if (!LineUnlabelled(a - 1) || !IsMoveFromWorkRegister(a - 1))
        return;
    if (!IsWorkRegister(Line(a - 2).Operand2) || !Op1EqualsOp2(a - 1, a - 2) || Line(a - 1).Operand2 == "@(4,fp)")
        return;
    const TOperandText target = Cut8(Line(a).Operand1);
    const int p = FindTargetLine(a + 1, target);
    if (p < 0 || p - 1 <= a || !SameInstruction(p - 1, a - 1))
        return;
    // The falling-through path must reach the repeated store with the stored
    // place untouched and no other way in.
    const TOperandText stored = Line(a - 1).Operand2;
    for (int k = a + 1; k < p - 1; ++k)
        if (!LineUnlabelled(k) || LeavesCode(k) || IsCallOrTrapLine(k) || MentionsText(k, stored))
            return;
    MakeNop(a - 1);
    TAsmLine& store = Line(p - 1);
    if (store.Label.empty())
        store.Label = NewLocalLabel();
    Line(a).Operand1 = store.Label;
    DropLabelRef(target);
    AddLabelRef(store.Label);
    for (int k = 0; k < Work.LineCount; ++k)
        if (MentionsText(k, target))
            return;
    Line(p).Label.clear();
}

void ReuseLoadAt(int a)
{
    const TAsmLine& first = Line(a);
    if (!SameOpcode(a, a + 1) || !TextBegins(first.Opcode, "mov.") || !Op1EqualsOp1(a, a + 1))
        return;
    const std::string_view src = first.Operand1;
    if (src.size() == 4 && src[0] == '@' && src[3] == '+')
        return;
    if (Op2EqualsOp2(a, a + 1) || !IsWorkRegister(first.Operand2) || !LineUnlabelled(a + 1))
        return;
    // mov.w @r1,r1 / mov.w @r1,r2 reads through the old r1; a port is read
    // anew every time.
    if (TextContains(src, first.Operand2) || IsPortOperand(src))
        return;
    Line(a + 1).Operand1 = first.Operand2;
}

// Frame operand @(d,fp) with a decimal d of 0 or below: a local or a
// temporary, dead once the frame goes.
bool IsLocalSlot(std::string_view op)
{
    std::int64_t d = 0;
    return FrameDisplacement(op, d) && d <= 0;
}

void ExtendLongAt(int a)
{
    const TAsmLine& last = Line(a);
    if (!last.Label.empty() || last.Opcode != "extu.l")
        return;
    const String48 r = last.Operand1;
    for (int i = a - 1; i >= 4; --i) {
        const TAsmLine& line = Line(i);
        if (line.Label.empty() && line.Opcode == "extu.l" && line.Operand1 == r.view()) {
            for (int k = i; k <= a; ++k) {
                TAsmLine& step = Line(k);
                if (step.Operand2 != r.view())
                    continue;
                if (step.Opcode == "inc.w")
                    step.Opcode = "inc.l";
                else if (step.Opcode == "dec.w")
                    step.Opcode = "dec.l";
            }
            MakeNop(a);
            return;
        }
        const bool counting = TextContains("inc.w|dec.w|inc.l|dec.l", line.Opcode) && !line.Opcode.empty();
        if (!line.Label.empty() || IsCallOrTrapLine(i) || (!counting && line.Operand2 == r.view()))
            return;
        // A one-operand instruction on r (a shift, neg, not) changes its
        // upper half as well.
        if (line.Operand2.empty() && line.Operand1 == r.view())
            return;
    }
}

void BitClearAt(int a)
{
    TAsmLine& shiftRight = Line(a - 1);
    const TAsmLine& shiftLeft = Line(a);
    const bool longPair = shiftRight.Opcode == "shar.l" && shiftLeft.Opcode == "shal.l";
    const bool wordPair = shiftRight.Opcode == "shar.w" && shiftLeft.Opcode == "shal.w";
    if (!(longPair || wordPair) || shiftRight.Operand1 != "#1" || shiftLeft.Operand1 != "#1" ||
        shiftRight.Operand2.empty() || !Op2EqualsOp2(a - 1, a))
        return;
    // bclr sets no flags, and a label on the left shift is entered without
    // the right one.
    const int next = NextRealLine(a + 1);
    if (!shiftLeft.Label.empty() || (next < Work.LineCount && IsCondBranch(ReadLine(next).Opcode)))
        return;
    shiftRight.Opcode = "bclr";
    shiftRight.Operand1 = "#0";
    MakeNop(a);
}

} // namespace

int FindTargetLine(int i, std::string_view target)
{
    const std::string_view t = Cut8(target);
    for (int k = std::max(i, 0); k < Work.LineCount; ++k)
        if (!Line(k).Label.empty() && Cut8(Line(k).Label) == t)
            return k;
    return -1;
}

int FindLoadIn(int i, int j, std::string_view reg)
{
    const std::string_view r = Cut8(reg);
    for (int k = std::max(i, 0); k <= j && k < Work.LineCount; ++k) {
        const TAsmLine& line = Line(k);
        if ((TextBegins(line.Opcode, "mov") && line.Operand2 == r) ||
            (TextBegins(line.Opcode, "xor") && line.Operand1 == r && line.Operand2 == r))
            return k;
    }
    return -1;
}

int FindMentionIn(int i, int j, std::string_view reg)
{
    const std::string_view r = Cut8(reg);
    for (int k = std::max(i, 0); k <= j && k < Work.LineCount; ++k)
        if (MentionsText(k, r))
            return k;
    return -1;
}

// Each pass below calls its rule only at the lines that have the opcode
// the rule starts from; the rule tests that itself as well.
void RemoveRepeatedLoadRun()
{
    TEarlierRuns runs;
    runs.Build();
    for (int a = Work.LineCount - 1; a >= 3; --a)
        RepeatedLoadRunAt(a, runs);
}

void RemoveLoadBeforeCall()
{
    const int L = Work.LineCount;
    if (L < 6)
        return;
    for (int a = 3; a <= L - 3; ++a)
        if (IsMoveToWorkRegister(a))
            LoadBeforeCallAt(a);
}

void ReorderStoreReload()
{
    const int L = Work.LineCount;
    for (int a = 3; a < L; ++a)
        if (IsMoveToWorkRegister(a - 1))
            StoreReloadAt(a);
}

void RetargetStoreBranch()
{
    const int L = Work.LineCount;
    for (int a = 3; a < L; ++a)
        if (IsBranchLine(ReadLine(a)))
            StoreBranchAt(a);
}

void ReuseLoadedRegister()
{
    const int L = Work.LineCount;
    for (int a = 1; a <= L - 2; ++a)
        if (IsMoveToWorkRegister(a))
            ReuseLoadAt(a);
}

void RemoveDeadEpilogueStore()
{
    const int L = Work.LineCount;
    int f = -1;
    for (int k = L - 1; k >= L - 10 && k >= 0; --k)
        if (IsFrameRelease(k)) {
            f = k;
            break;
        }
    if (f < 1)
        return;
    const int s = f - 1;
    if (IsMoveToWorkRegister(s))
        MakeNop(s);
    if (IsMoveFromWorkRegister(s) && IsLocalSlot(Line(s).Operand2))
        MakeNop(s);
}

void MergeRepeatedExtendLong()
{
    for (int a = Work.LineCount - 1; a >= 3; --a)
        if (ReadLine(a).Opcode == "extu.l")
            ExtendLongAt(a);
}

void MakeBitClear()
{
    for (int a = Work.LineCount - 1; a >= 2; --a)
        if (TextBegins(ReadLine(a).Opcode, "shal."))
            BitClearAt(a);
}
