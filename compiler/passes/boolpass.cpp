// A BOOLEAN value that its condition code pushed as a word (clear and push
// of 0, then 1 stored over it when true) is kept in a free register instead.
#include "boolpass.h"

#include "buffer.h"
#include "nops.h"
#include "predicates.h"
#include "regpool.h"
#include "switches.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// Whether a line of the condition code (i + 2 to j - 2) reads the register
// cleared at line i before anything else is loaded into it.
bool ConditionReadsClear(int i, int j)
{
    const std::string_view cleared = ReadLine(i).Operand1.view();
    for (int n = i + 2; n <= j - 2; ++n) {
        if (!MentionsOperand(n, cleared))
            continue;
        const bool reloads = IsClearRegister(n) ||
                             (IsMoveInto(n, cleared) && !TextContains(ReadLine(n).Operand1, cleared));
        return !reloads;
    }
    return false;
}

} // namespace

TOperandText KeepBooleanInRegister(int i, int j)
{
    if (!RewriteRuns(rwKeepBooleanInRegister))
        return {};
    // The lines must still be those written: the clear and push at i, the
    // 1 and its store over the pushed word at j.
    if (i < 0 || j < i + 3 || j >= Work.LineCount)
        return {};
    const TAsmLine& clear = ReadLine(i);
    const TAsmLine& push = ReadLine(i + 1);
    const TAsmLine& one = ReadLine(j - 1);
    const TAsmLine& store = ReadLine(j);
    if (clear.Opcode != "xor.w" || clear.Operand1 != clear.Operand2 || push.Opcode != "mov.w" ||
        push.Operand1 != clear.Operand1 || push.Operand2 != "@-sp" || one.Opcode != "mov.w" ||
        one.Operand1 != "#1" || store.Opcode != "mov.w" || store.Operand1 != one.Operand2 ||
        store.Operand2 != "@sp")
        return {};

    bool taken[WorkRegisters] = {};
    for (int k = 0; k < WorkRegisters; ++k)
        taken[k] = !IsRegisterFree(k);
    const auto allTaken = [&taken] {
        for (bool t : taken)
            if (!t)
                return false;
        return true;
    };
    for (int n = i + 2; n <= j - 2; ++n) {
        if (allTaken())
            return {};
        const std::string_view op = ReadLine(n).Opcode;
        if (op == "bsr" || op == "jsr")
            return {};
        for (int k = 0; k < WorkRegisters; ++k) {
            TOperandText reg;
            RegisterName(k, reg);
            if (MentionsOperand(n, reg))
                taken[k] = true;
        }
    }
    if (allTaken())
        return {};

    int k = 0;
    while (taken[k])
        ++k;
    TOperandText reg;
    RegisterName(k, reg);
    // The condition may have taken the cleared register for a constant 0;
    // then that clear stays and the push becomes the clear of the value.
    if (ConditionReadsClear(i, j)) {
        TAsmLine& push = Line(i + 1);
        push.Opcode = "xor.w";
        push.Operand1 = reg;
        push.Operand2 = reg;
    } else {
        TAsmLine& first = Line(i);
        first.Operand1 = reg;
        first.Operand2 = reg;
        MakeNop(i + 1);
    }
    MakeNop(j);
    TAsmLine& inc = Line(j - 1);
    inc.Opcode = "inc.w";
    inc.Operand2 = reg;
    MarkRegisterInUse(k);
    return reg;
}
