#include "regtrack.h"

#include <bit>
#include <initializer_list>
#include <string>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "errors.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "window.h"
#include "workdef.h"

namespace {

bool IsMoveOrLea(int i) { return TextBegins(ReadLine(i).Opcode, "mov.") || ReadLine(i).Opcode == "lea"; }

bool EndsRegisterWindow(int i)
{
    const TAsmLine& line = ReadLine(i);
    return !line.Label.empty() || IsRoutineCallOpcode(line.Opcode) || line.Opcode == "bra";
}

// Line i changes reg: a load, or an instruction whose destination it is.
bool ChangesRegister(int i, std::string_view reg)
{
    return LoadsRegister(i, reg) || RegisterWrittenBy(i) == reg;
}

bool IsAutoStep(std::string_view operand, std::string_view reg)
{
    return operand == "@" + std::string(reg) + "+" || operand == "@-" + std::string(reg);
}

bool RenamableOperand(std::string_view operand)
{
    const TOperandClass kind = OperandKind(operand);
    return kind == ocRegister || kind == ocIndirect || kind == ocRegDisp;
}

template <std::size_t N>
void RenameInOperand(ShortString<N>& operand, std::string_view from, std::string_view to)
{
    const std::size_t at = operand.view().find(from);
    if (at == std::string_view::npos || !RenamableOperand(operand))
        return;
    operand.at(at + 1) = to[1];
}

// The first line in from .. end-1 for which the test holds; end when none.
template <typename Test>
int FirstLine(int from, int end, Test test)
{
    for (int i = from; i < end; ++i)
        if (test(i))
            return i;
    return end;
}

bool SourceNames(int i, std::string_view reg) { return BaseRegisterName(ReadLine(i).Operand1) == reg; }

bool OperandNames(int i, std::string_view reg)
{
    return SourceNames(i, reg) || BaseRegisterName(ReadLine(i).Operand2) == reg;
}

bool IsRoutineExit(std::string_view op) { return op == "rts" || op == "rte" || op == "jmp"; }

} // namespace

// Control joins at the label of line e, so reg is live there when some line
// reached from e reads it before it is loaded.  The walk follows the jumps
// to labels in the buffer.  A path ends with reg dead at a call, at the
// routine's exit, and where it leaves the buffer: the lines not buffered
// are compiled without a register value from before them, as the renaming
// of a move to the end of the buffer takes it.

bool ReadFromLabel(int e, std::string_view reg)
{
    std::vector<bool> seen(static_cast<std::size_t>(Work.LineCount), false);
    std::vector<int> starts{e};
    while (!starts.empty()) {
        const int start = starts.back();
        starts.pop_back();
        for (int i = start; i < Work.LineCount && !seen[static_cast<std::size_t>(i)]; ++i) {
            seen[static_cast<std::size_t>(i)] = true;
            const TAsmLine& line = ReadLine(i);
            const std::string_view op = line.Opcode;
            if (LoadsRegister(i, reg)) {
                if (!IsClearRegister(i) && TextContains(line.Operand1, reg))
                    return true;
                break;
            }
            if (TextContains(line.Operand1, reg) || TextContains(line.Operand2, reg))
                return true;
            if (IsRoutineCallOpcode(op) || IsRoutineExit(op))
                break;
            if (IsBranch(op)) {
                const int target = FindLabelledLine(line.Operand1);
                if (target >= 0)
                    starts.push_back(target);
            }
            if (op == "bra")
                break;
        }
    }
    return false;
}

// The window of a move ends at line e with reg unchanged: is reg read after
// it?  Past a label or through a "bra" to one (a loop entered at its test
// carries its registers so); a call leaves it dead.
bool LiveAfterWindow(int e, std::string_view reg)
{
    if (e < 0 || e >= Work.LineCount)
        return false;
    const TAsmLine& line = ReadLine(e);
    if (!line.Label.empty())
        return ReadFromLabel(e, reg);
    if (line.Opcode != "bra")
        return false;
    const int target = FindLabelledLine(line.Operand1);
    return target >= 0 && ReadFromLabel(target, reg);
}

namespace {

// The lines a+1 .. last are to get S for D, all but the destination of
// line keepDest.  The move must stay when renaming would miss a use of D (a
// post-increment, a pre-decrement, a text that is no addressing operand), or
// when S is stepped by a line before m (the renamed lines after it would
// read the stepped value) or by a line that also reads D.
bool CanRename(int a, int last, int m, int keepDest, std::string_view s, std::string_view d)
{
    for (int i = a + 1; i <= last; ++i) {
        const TAsmLine& line = ReadLine(i);
        const bool inSource = TextContains(line.Operand1, d);
        const bool inDest = i != keepDest && TextContains(line.Operand2, d);
        if ((inSource && !RenamableOperand(line.Operand1)) || (inDest && !RenamableOperand(line.Operand2)))
            return false;
        if ((IsAutoStep(line.Operand1, s) || IsAutoStep(line.Operand2, s)) && (i < m || inSource || inDest))
            return false;
    }
    return true;
}

void RenameLines(int a, int last, int keepDest, std::string_view s, std::string_view d)
{
    for (int i = a + 1; i <= last; ++i) {
        if (i != keepDest) {
            RenameRegisterInLine(i, d, s);
            continue;
        }
        TAsmLine& line = Line(i);
        const TOperandText dest = line.Operand2;
        line.Operand2 = "rx";
        RenameRegisterInLine(i, d, s);
        line.Operand2 = dest;
    }
}

void RenameMovedRegister(int a)
{
    if (a + 1 < Work.LineCount && ReadLine(a + 1).Opcode == "rts")
        return;   // the destination is the routine's result
    const String8 s = BaseRegisterName(ReadLine(a).Operand1);
    const String8 d = BaseRegisterName(ReadLine(a).Operand2);
    const int e = FirstLine(a + 1, Work.LineCount, EndsRegisterWindow);   // renaming stops at e

    // S's value ends where it is loaded or otherwise written, D's where it
    // is loaded.
    const int iS = FirstLine(a + 1, e, [&](int i) { return ChangesRegister(i, s); });
    const int iD = FirstLine(a + 1, e, [&](int i) { return LoadsRegister(i, d); });
    if (iD == e && LiveAfterWindow(e, d))
        return;   // the lines after the label read the moved value
    // Without the move D never gets the value: a branch taken before D is
    // loaded again must not lead to a read of it.
    for (int i = a + 1; i < iD; ++i)
        if (IsBranch(ReadLine(i).Opcode) && LiveAfterWindow(FindLabelledLine(ReadLine(i).Operand1), d))
            return;
    if (iD > iS) {
        // D's old value must not be read once S has changed, the reload of
        // D included.
        for (int i = iS + 1; i < iD; ++i)
            if (OperandNames(i, d))
                return;
        if (iD < e && !IsClearRegister(iD) && SourceNames(iD, d))
            return;
    }
    const int m = iS < iD ? iS : iD;
    for (int i = a + 1; i < m; ++i)
        if (RegisterWrittenBy(i) == d)
            return;

    int last = m == e ? e - 1 : m;
    int keepDest = -1;
    if (m < e) {
        if (m == iD && IsClearRegister(m))
            last = m - 1;   // a clear of D stays one: the lines after it want D zero
        else if (IsMoveOrLea(m))
            keepDest = m;
    }
    if (!CanRename(a, last, m, keepDest, s, d))
        return;
    RenameLines(a, last, keepDest, s, d);
    MakeNop(a);
}

} // namespace

bool LoadsRegister(int i, std::string_view reg)
{
    const String8 r = reg;
    const TAsmLine& line = ReadLine(i);
    if (TextBegins(line.Opcode, "mov.") || line.Opcode == "lea")
        return line.Operand2 == r;
    return TextBegins(line.Opcode, "xor.") && line.Operand1 == r && line.Operand2 == r;
}

int FindRegisterLoad(std::string_view reg, int i)
{
    for (int k = i < Work.LineCount ? i : Work.LineCount - 1; k >= 1; --k)
        if (LoadsRegister(k, reg))
            return k;
    return -1;
}

unsigned RegisterMask(std::string_view operand)
{
    String8 reg;
    BaseRegister(operand, reg);
    if (reg.size() != 2 || reg[0] != 'r')
        return 0;
    return 1u << (reg[1] - '0');
}

unsigned RegistersUsed(int a, int b)
{
    unsigned mask = 0;
    for (int i = a < 0 ? 0 : a; i <= b && i < Work.LineCount; ++i)
        mask |= RegisterMask(ReadLine(i).Operand1) | RegisterMask(ReadLine(i).Operand2);
    return mask;
}

// Of the names the operand contains, "sp" goes first, then "fp", then the
// work registers from r5 down.
String8 BaseRegisterName(std::string_view operand)
{
    const unsigned names = RegisterNamesIn(operand);
    if (names == 0)
        return {};
    const int highest = std::bit_width(names) - 1;
    return std::string_view("r0r1r2r3r4r5fpsp").substr(2 * static_cast<std::size_t>(highest), 2);
}

void RenameRegisterInLine(int i, std::string_view from, std::string_view to)
{
    if (from.size() < 2 || to.size() < 2)
        return;
    TAsmLine& line = Line(i);
    RenameInOperand(line.Operand1, from, to);
    RenameInOperand(line.Operand2, from, to);
}

bool IsTwoOperandWrite(int i) { return (OpcodeFacts(ReadLine(i).Opcode) & ofWritesSecond) != 0; }

bool IsOneOperandWrite(int i) { return (OpcodeFacts(ReadLine(i).Opcode) & ofWritesFirst) != 0; }

bool MoveDestRegister(int i, String8& reg)
{
    const TAsmLine& line = ReadLine(i);
    if (!TextBegins(line.Opcode, "mov."))
        return false;
    if (IsWorkRegister(line.Operand2)) {
        reg = line.Operand2;
        return true;
    }
    if (line.Operand2.size() == 4 && TextContains("@-r0|@-r1|@-r2|@-r3|@-r4|@-r5|@-fp", line.Operand2)) {
        reg = line.Operand2.view().substr(2, 2);
        return true;
    }
    if (line.Operand1.size() == 4 && TextContains("@r0+|@r1+|@r2+|@r3+|@r4+|@r5+|@fp+", line.Operand1))
        CompileError(ecPostIncrementMove);
    return false;
}

String8 RegisterWrittenBy(int i)
{
    String8 reg;
    MoveDestRegister(i, reg);
    const TAsmLine& line = ReadLine(i);
    if (IsTwoOperandWrite(i) && IsWorkRegister(line.Operand2))
        reg = line.Operand2;
    if (IsOneOperandWrite(i))
        reg = line.Operand1;
    return reg;
}

void RemoveRegisterMove(int a)
{
    if (a < 0 || a >= Work.LineCount)
        return;
    const TAsmLine& move = ReadLine(a);
    if (!TextBegins(move.Opcode, "mov.") || !IsWorkRegister(move.Operand1) || !IsWorkRegister(move.Operand2))
        return;
    if (a + 1 < Work.LineCount && IsBranch(ReadLine(a + 1).Opcode))
        return;
    if (move.Operand1.view().substr(0, 32) == move.Operand2.view()) {
        MakeNop(a);
        return;
    }
    RenameMovedRegister(a);
}
