// The passes over an IF statement's buffered lines: lines both branches
// begin with move in front of the test, the ELSE branch drops loads that
// repeat the test's own, and after an IF without ELSE a frame reload in the
// THEN branch takes the register that still holds the value.
#include "ifpasses.h"

#include <algorithm>
#include <string>

#include "branches.h"
#include "buffer.h"
#include "labels.h"
#include "nops.h"
#include "predicates.h"
#include "regpool.h"
#include "regtrack.h"
#include "varaccess.h"
#include "switches.h"
#include "workdef.h"

namespace {

bool IsMovLine(int i) { return ReadLine(i).Opcode.view().substr(0, 4) == "mov."; }

bool IsWorkOrFrameRegister(std::string_view text)
{
    return IsWorkRegister(text) || text == "r6";
}

// The destination a line writes: operand 2, or operand 1 standing alone.
std::string_view WrittenOperand(int i)
{
    const TAsmLine& line = ReadLine(i);
    return line.Operand2.empty() ? line.Operand1.view() : line.Operand2.view();
}

bool IsPush(int i) { return IsMovLine(i) && ReadLine(i).Operand2 == "@-sp"; }

bool IsStringLoadCall(int i)
{
    return ReadLine(i).Opcode == "bsr" && (ReadLine(i).Operand1 == "\\lodsl" || ReadLine(i).Operand1 == "\\lods");
}

// A run-time routine that only builds a value on the stack from what is
// pushed for it: it reads no variable that a test could change and writes
// nothing but its result.
bool IsStackValueCall(int i)
{
    if (IsStringLoadCall(i))
        return true;
    if (ReadLine(i).Opcode != "bsr")
        return false;
    const std::string_view target = ReadLine(i).Operand1.view();
    return target == "\\lodc" || target == "\\str";
}

// A call of a routine of the program (not of the run-time library) in
// lines a..b: it may read and change any variable and write output.
bool CallsProgramRoutine(int a, int b)
{
    for (int i = a; i <= b && i < Work.LineCount; ++i)
        if (IsRoutineCallOpcode(ReadLine(i).Opcode) && !TextBegins(ReadLine(i).Operand1, "\\"))
            return true;
    return false;
}

// The common runs compared by CommonPrefixLength: where each ends.
struct TPrefix {
    int Length = 0;     // buffer lines from x
    int XEnd = 0;       // first line after the common part of each run
    int YEnd = 0;
};

bool BooleanIncrementMatches(int p, int q, int p2, int q2, int& x, int& y)
{
    const int p3 = NextRealLine(p2 + 1);
    const int q3 = NextRealLine(q2 + 1);
    if (p3 >= Work.LineCount || q3 >= Work.LineCount)
        return false;
    if (ReadLine(p).Operand1 != ReadLine(p3).Label.view() || ReadLine(q).Operand1 != ReadLine(q3).Label.view())
        return false;
    if (!SameInstruction(p2, q2) || !SameInstruction(p3, q3))
        return false;
    x = NextRealLine(p3 + 1);
    y = NextRealLine(q3 + 1);
    return true;
}

bool PushesOne(int a, int b)
{
    return ReadLine(a).Opcode == "mov.w" && ReadLine(a).Operand1 == "#1" && ReadLine(b).Opcode == "mov.w" &&
           ReadLine(b).Operand2 == "@sp" && ReadLine(b).Operand1 == ReadLine(a).Operand2.view();
}

bool PopsAndPushes(int a, int b)
{
    return ReadLine(a).Opcode == "mov.w" && ReadLine(a).Operand1 == "@sp+" && ReadLine(b).Opcode == "mov.w" &&
           ReadLine(b).Operand2 == "@-sp" && ReadLine(b).Operand1 == ReadLine(a).Operand2.view();
}

void ClearLine(int i, bool dropLabel)
{
    MakeNop(i);
    if (dropLabel)
        Line(i).Label.clear();
}

bool BooleanStackMatches(int p2, int q2, int& x, int& y)
{
    const int p3 = NextRealLine(p2 + 1), p4 = NextRealLine(p3 + 1), p5 = NextRealLine(p4 + 1);
    const int q3 = NextRealLine(q2 + 1), q4 = NextRealLine(q3 + 1), q5 = NextRealLine(q4 + 1);
    if (p5 >= Work.LineCount || q5 >= Work.LineCount)
        return false;
    if (!PushesOne(p2, p3) || !PushesOne(q2, q3) || !PopsAndPushes(p4, p5) || !PopsAndPushes(q4, q5))
        return false;
    ClearLine(p4, false);
    ClearLine(q4, false);
    ClearLine(p5, true);
    ClearLine(q5, true);
    x = NextRealLine(p5 + 1);
    y = NextRealLine(q5 + 1);
    return true;
}

TPrefix CommonPrefix(int x, int y)
{
    const int x0 = x;
    int last = y - 1;
    while (last > 0 && IsNop(last))
        --last;
    const int b = last - 1;
    while (x < Work.LineCount && y < Work.LineCount && SameInstruction(x, y)) {
        const int p = NextRealLine(x + 1);
        const int q = NextRealLine(y + 1);
        if (p >= Work.LineCount || q >= Work.LineCount)
            return {};
        if (ReadLine(p).Opcode == "db")
            break;
        if (IsCondBranch(ReadLine(p).Opcode)) {
            if (!IsCondBranch(ReadLine(q).Opcode))
                break;
            const int p2 = NextRealLine(p + 1);
            const int q2 = NextRealLine(q + 1);
            if (p2 >= Work.LineCount || q2 >= Work.LineCount)
                break;
            const bool matched = ReadLine(p2).Opcode == "inc.w" ? BooleanIncrementMatches(p, q, p2, q2, x, y)
                                                            : BooleanStackMatches(p2, q2, x, y);
            if (!matched)
                break;
        } else {
            x = p;
            y = q;
        }
        if (x > b)
            return {};
    }
    return {x - x0, x, y};
}

// The real lines in [first, end).
int RealLinesBetween(int first, int end)
{
    int n = 0;
    for (int i = first; i < end && i < Work.LineCount; ++i)
        n += IsNop(i) ? 0 : 1;
    return n;
}

// The line after the first count real lines from first.
int AfterRealLines(int first, int count)
{
    int i = first;
    for (; i < Work.LineCount && count > 0; ++i)
        if (!IsNop(i))
            --count;
    return i;
}

// Makes the next count real lines from first "nop"; branches among them
// give up their label reference first when dropRefs is set.
void DeleteRealLines(int first, int count, bool dropRefs)
{
    for (int i = first; count > 0 && i < Work.LineCount; ++i) {
        if (IsNop(i))
            continue;
        if (dropRefs && IsBranch(ReadLine(i).Opcode))
            DropLabelRef(ReadLine(i).Operand1.view());
        DeleteBufferLine(i);
        --count;
    }
}

// Is the label named by a line outside first .. last?
bool LabelNamedOutside(std::string_view label, int first, int last)
{
    for (int i = 0; i < Work.LineCount; ++i)
        if ((i < first || i > last) && (ReadLine(i).Operand1 == label || ReadLine(i).Operand2 == label))
            return true;
    return false;
}

// The line in first .. last that carries the label; -1 for none.
int LabelLineWithin(std::string_view label, int first, int last)
{
    for (int i = first; i <= last && i < Work.LineCount; ++i)
        if (ReadLine(i).Label == label)
            return i;
    return -1;
}

// The common part stops before a labelled line past the first that code
// outside it jumps to, and, when the test makes no call, before a call: a
// hoisted call would run before the test and could change what it reads.
// A branch in the part must then still land inside it.
int LimitPrefix(int tStart, int n, bool testCalls)
{
    for (int k = 0; k < n; ++k) {
        const int t = tStart + k;
        if ((k > 0 && !ReadLine(t).Label.empty() &&
             LabelNamedOutside(ReadLine(t).Label.view(), tStart, tStart + n - 1)) ||
            (!testCalls && IsCallOrTrapLine(t))) {
            n = k;
            break;
        }
    }
    for (bool cut = true; cut && n > 0;) {
        cut = false;
        for (int i = tStart; i < tStart + n; ++i)
            if (IsBranch(ReadLine(i).Opcode) && LabelLineWithin(ReadLine(i).Operand1.view(), tStart, tStart + n - 1) < 0) {
                n = i - tStart;
                cut = true;
                break;
            }
    }
    return n;
}

// The ELSE lines that match the part end at the same count of real lines;
// one of them past the first carrying a label that code outside jumps to
// keeps the part where it is.
bool ElseLabelNamedOutside(int eStart, int realCount)
{
    int last = eStart;
    for (int i = eStart; i < Work.LineCount && realCount > 0; ++i)
        if (!IsNop(i)) {
            last = i;
            --realCount;
        }
    for (int i = eStart + 1; i <= last; ++i)
        if (!ReadLine(i).Label.empty() && LabelNamedOutside(ReadLine(i).Label.view(), eStart, last))
            return true;
    return false;
}

// Every way from line a into a branch of the IF passes line j: no line of
// a..j-1 jumps past it (a part of the test that branches to the THEN or
// ELSE code before j has run).
bool EveryPathPasses(int a, int j)
{
    for (int i = a; i < j; ++i) {
        if (!IsBranch(ReadLine(i).Opcode))
            continue;
        const int target = FindLabelledLine(ReadLine(i).Operand1.view());
        if (target < a || target > j)
            return false;
    }
    return true;
}

// The branch's first line still has the value of the test's own line: the
// line of the THEN branch and the ELSE branch go.
bool SingleLineCheck(int a, int b, int tStart, int eStart)
{
    const TAsmLine& first = ReadLine(tStart);
    if (!IsMovLine(tStart) || !IsWorkRegister(first.Operand2))
        return false;
    if (FlagsReadFrom(tStart + 1) || FlagsReadFrom(eStart + 1))
        return false;
    const std::string_view r = first.Operand2.view();
    const std::string_view s = first.Operand1.view();
    for (int j = std::min(b, Work.LineCount - 1); j >= a && j >= 0; --j) {
        const TAsmLine& line = ReadLine(j);
        if (IsCallOrTrapLine(j))
            return false;
        if (line.Opcode == first.Opcode &&
            ((line.Operand1 == s && line.Operand2 == r) || (line.Operand1 == r && line.Operand2 == s))) {
            if (!EveryPathPasses(a, j))
                return false;
            MakeNop(tStart);
            MakeNop(eStart);
            return true;
        }
        if (IsNop(j))
            continue;
        if (LineClobbers(j, r, s) || RegisterWrittenBy(j) == r || LineWritesRegister(j, r))
            return false;
    }
    return false;
}

int HighestRegister(unsigned mask)
{
    int n = -1;
    for (int i = 0; i < WorkRegisters; ++i)
        if (mask & (1u << i))
            n = i;
    return n;
}

int LowestRegister(unsigned mask)
{
    for (int i = 0; i < WorkRegisters; ++i)
        if (mask & (1u << i))
            return i;
    return -1;
}

// Locked registers and WITH base registers: neither may be renamed into.
unsigned LockedRegisters()
{
    unsigned mask = 0;
    for (int i = 0; i < WorkRegisters; ++i)
        if (IsRegisterLocked(i) || IsWithBaseRegister(i))
            mask |= 1u << i;
    return mask;
}

// The test gives the register a value of its own before it reads it, so
// the value it holds on entry (which a hoisted line may change) is not used.
bool SetInsideTest(int a, int b, std::string_view reg)
{
    const unsigned bit = RegisterMask(reg);
    for (int i = a; i <= b && i < Work.LineCount; ++i) {
        if (IsNop(i))
            continue;
        const TAsmLine& line = ReadLine(i);
        if ((IsMovLine(i) || line.Opcode == "lea") && line.Operand2 == reg &&
            (RegisterMask(line.Operand1) & bit) == 0)
            return true;
        if (IsClearRegister(i) && line.Operand1 == reg)
            return true;
        if ((RegisterMask(line.Operand1) | RegisterMask(line.Operand2)) & bit)
            return false;
    }
    return false;
}

// The condition code begins with a branch on flags set by earlier code.
bool StartsWithFlagBranch(int a)
{
    static constexpr std::string_view branches[] = {"beq", "bne", "ble", "blt", "bge", "bgt",
                                                    "bpl", "bcc", "bhi", "bls", "bcs"};
    return std::find(std::begin(branches), std::end(branches), ReadLine(a).Opcode.view()) != std::end(branches);
}

std::string RegName(int n) { return "r" + std::to_string(n); }

bool ReloadCandidate(int i)
{
    return IsMovLine(i) && ReadLine(i).Operand1.view().find(",fp)") != std::string_view::npos;
}

}  // namespace

void ReplaceThenReloads(int a)
{
    if (!RewriteRuns(rwReplaceThenReloads))
        return;
    for (int i = a; i < Work.LineCount && ReadLine(i).Label.empty() && ReadLine(i).Opcode != "bsr"; ++i) {
        if (!ReloadCandidate(i))
            continue;
        for (int j = std::min(a, Work.LineCount) - 1; j >= 0; --j) {
            TAsmLine& load = Line(i);
            const TAsmLine& earlier = ReadLine(j);
            if (earlier.Opcode == load.Opcode &&
                (load.Operand1 == earlier.Operand2.view() || load.Operand1 == earlier.Operand1.view())) {
                if (OperandsUnchanged(j, j + 1, i - 1)) {
                    if (load.Operand1 == earlier.Operand2.view())
                        load.Operand1 = earlier.Operand1;
                    else
                        load.Operand1 = earlier.Operand2;
                    // The register already holds the value; the move stays
                    // when a branch after it reads the flags it sets.
                    if (load.Operand1 == load.Operand2.view() && !FlagsReadFrom(i + 1))
                        MakeNop(i);
                }
                break;
            }
            if (!earlier.Label.empty() || earlier.Opcode == "bsr" || j - 1 < 2)
                break;
        }
    }
}

int CommonPrefixLength(int x, int y) { return CommonPrefix(x, y).Length; }

namespace {

// Lines tStart .. tStart+n-1 can run before a test that calls: the call
// destroys every work register, so neither branch may read a register that
// those lines set; and as the lines now run before the test, they may write
// nothing the test could read (only the stack above it) and call nothing
// but the routines that build a value on the stack.
bool PrefixSurvivesCall(int tStart, int eStart, int n)
{
    unsigned written = 0;
    for (int i = tStart; i < tStart + n; ++i) {
        if (IsNop(i))
            continue;
        if (IsCallOrTrapLine(i)) {
            if (!IsStackValueCall(i))
                return false;
            written |= RegisterMask("r0");     // where a call leaves its result
            continue;
        }
        const std::string_view dest = WrittenOperand(i);
        String8 base;
        BaseRegister(dest, base);
        if (!IsWorkRegister(dest) && dest != "sp" && base != "sp")
            return false;
        written |= RegisterMask(RegisterWrittenBy(i).view());
    }
    const int thenRest = tStart + n;
    const int elseRest = AfterRealLines(eStart, RealLinesBetween(tStart, tStart + n));
    for (int r = 0; r < WorkRegisters; ++r)
        if ((written & (1u << r)) && (ReadFromLabel(thenRest, RegName(r)) || ReadFromLabel(elseRest, RegName(r))))
            return false;
    return true;
}

// The common part that may move in front of a test a..b that calls a
// routine: it ends in a push or a string load (so that what it leaves is on
// the stack, where the test's call does not reach), and nothing moves when
// the test calls a routine of the program, which may change what the part
// reads or write output before it.
int PrefixAcrossCallingTest(int a, int b, int tStart, int eStart, int n)
{
    if (CallsProgramRoutine(a, b))
        return 0;
    while (n > 0) {
        while (n > 0 && !IsPush(tStart + n - 1) && !IsStringLoadCall(tStart + n - 1))
            --n;
        if (n == 0 || PrefixSurvivesCall(tStart, eStart, n))
            break;
        --n;
    }
    return n;
}

}  // namespace

bool HoistBlocked(int a, int b, int h1, int h2)
{
    b = std::min(b, Work.LineCount - 1);
    h2 = std::min(h2, Work.LineCount - 1);
    // A hoisted line writes memory that the test reads.
    for (int h = h1; h <= h2; ++h) {
        if (IsNop(h))
            continue;
        const std::string_view dest = WrittenOperand(h);
        if (dest.empty() || IsWorkOrFrameRegister(dest) || dest == "sp")
            continue;
        for (int i = a; i <= b; ++i)
            if (!IsNop(i) && MentionsOperand(i, dest))
                return true;
    }
    unsigned used = RegistersUsed(a, b);
    const unsigned hoisted = RegistersUsed(h1, h2) | LockedRegisters();
    if (used & hoisted) {
        if (HighestRegister(used) + 1 + HighestRegister(hoisted) + 1 > WorkRegisters)
            return true;
        for (int r = 0; r < WorkRegisters; ++r)
            if ((used & hoisted & (1u << r)) && !SetInsideTest(a, b, RegName(r)))
                return true;
        while (used & hoisted) {
            const int from = LowestRegister(used & hoisted);
            const int to = LowestRegister(~(used | hoisted) & ((1u << WorkRegisters) - 1));
            if (to < 0)
                return true;
            for (int i = a; i <= b; ++i)
                RenameRegisterInLine(i, RegName(from), RegName(to));
            used = (used & ~(1u << from)) | (1u << to);
        }
    }
    for (int i = a; i <= b; ++i) {
        if (IsNop(i))
            continue;
        if (IsCallOrTrapLine(i))
            return true;
        for (int h = h1; h <= h2; ++h)
            if (!IsNop(h) && LineClobbers(i, ReadLine(h).Operand1.view(), ReadLine(h).Operand2.view()))
                return true;
    }
    return false;
}

void MoveCommonPrefix(TBranchMarker* list, int c, int n)
{
    if (n <= 0 || list == nullptr || list->Next == nullptr)
        return;
    const int tStart = list->Line;
    const int eStart = list->Next->Line;
    const int thenReal = RealLinesBetween(tStart, tStart + n);
    const String8 setAside = ReadLine(c).Label.view();
    Line(c).Label.clear();
    OpenBufferGap(c, n);
    for (int k = 0; k < n; ++k) {
        TAsmLine& from = Line(tStart + n + k);
        InsertBufferLine(c + k, from.Label.view(), from.Opcode.view(), from.Operand2.view(),
                         from.Operand1.view());
        from.Label.clear();
    }
    Line(c).Label = setAside;
    for (int k = 0; k < n; ++k)
        DeleteBufferLine(tStart + n + k);
    DeleteRealLines(eStart + n, thenReal, true);
}

void HoistCommonBranchCode(TBranchMarker* list, int a, int b, int c)
{
    if (!RewriteRuns(rwHoistCommonBranchCode))
        return;
    const int tStart = list->Line;
    const int eStart = list->Next->Line;
    const bool testCalls = CallOrTrapBetween(a, b);
    int n = LimitPrefix(tStart, CommonPrefixLength(tStart, eStart), testCalls);
    if (n > 0 && ElseLabelNamedOutside(eStart, RealLinesBetween(tStart, tStart + n)))
        n = 0;
    while (n > 0 &&
           (FlagsReadFrom(tStart + n) || FlagsReadFrom(AfterRealLines(eStart, RealLinesBetween(tStart, tStart + n)))))
        --n;
    if (n == 0)
        return;
    if (Work.LineCount + n > BufferCapacity)
        return;     // the move is optional: a full buffer keeps the code as it is
    if (testCalls) {
        MoveCommonPrefix(list, c, PrefixAcrossCallingTest(a, b, tStart, eStart, n));
        return;
    }
    if (n == 1 && SingleLineCheck(a, b, tStart, eStart))
        return;
    if (!HoistBlocked(a, b, tStart, tStart + n - 1))
        MoveCommonPrefix(list, c, n);
}

void DropEqualLeadOfElse(int a, int b, int eStart)
{
    if (!RewriteRuns(rwDropEqualLeadOfElse))
        return;
    const TPrefix prefix = CommonPrefix(a, eStart);
    if (prefix.Length <= 0)
        return;
    // Only register values survive the test: a push or a call in the common
    // lead leaves something on the stack that the test has already used up.
    for (int i = a; i < prefix.XEnd && i < Work.LineCount; ++i)
        if (!IsNop(i) && (IsCallOrTrapLine(i) || !IsWorkRegister(ReadLine(i).Operand2)))
            return;
    // A clear sets its register as a load does, and the test may change it
    // again just the same.
    for (int i = a; i <= a + prefix.Length && i < Work.LineCount; ++i) {
        if (!(IsMovLine(i) || IsClearRegister(i)) || !IsWorkRegister(ReadLine(i).Operand2))
            continue;
        for (int j = i + 1; j <= b && j < Work.LineCount; ++j)
            if (!IsNop(j) && LineClobbers(j, ReadLine(i).Operand1.view(), ReadLine(i).Operand2.view()))
                return;
    }
    const int count = RealLinesBetween(a, prefix.XEnd);
    if (FlagsReadFrom(AfterRealLines(eStart, count)))
        return;     // the branch after them reads the flags the last one sets
    DeleteRealLines(eStart, count, false);
}

void OptimizeIfBranches(TBranchMarker* list, std::string_view condMarker)
{
    for (TBranchMarker* node = list; node != nullptr; node = node->Next)
        node->Line = ResolveBranchMarker(node->Marker.view());
    const int a = ResolveBranchMarker(condMarker);
    if (list == nullptr || list->Next == nullptr || a >= Work.LineCount)
        return;
    if (StartsWithFlagBranch(a))
        return;
    for (TBranchMarker* node = list; node != nullptr; node = node->Next) {
        if (node->Line >= Work.LineCount || ReadLine(node->Line).Label.empty())
            continue;
        const int end = node->Next != nullptr ? node->Next->Line : Work.LineCount - 1;
        for (int i = node->Line; i <= end && i < Work.LineCount; ++i)
            if (ReadLine(i).Operand1 == ReadLine(node->Line).Label.view())
                return;
    }
    const int tStart = list->Line;
    const int eStart = list->Next->Line;
    if (tStart >= Work.LineCount || eStart >= Work.LineCount)
        return;
    const int before = Work.LineCount;
    HoistCommonBranchCode(list, a, tStart - 1, a);
    // The ELSE pass reads the positions from before the hoisting: it runs
    // only when nothing moved.
    if (Work.LineCount == before)
        DropEqualLeadOfElse(a, tStart - 1, eStart);
}
