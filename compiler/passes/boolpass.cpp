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

// The lines must still be those written: the clear and push at i, the 1
// and its store over the pushed word at j.
bool LinesAsWritten(int i, int j)
{
    if (i < 0 || j < i + 3 || j >= Work.LineCount)
        return false;
    const TAsmLine& clear = ReadLine(i);
    const TAsmLine& push = ReadLine(i + 1);
    const TAsmLine& one = ReadLine(j - 1);
    const TAsmLine& store = ReadLine(j);
    return clear.Opcode == "xor.w" && clear.Operand1 == clear.Operand2 && push.Opcode == "mov.w" &&
           push.Operand1 == clear.Operand1 && push.Operand2 == "@-sp" && one.Opcode == "mov.w" &&
           one.Operand1 == "#1" && store.Opcode == "mov.w" && store.Operand1 == one.Operand2 &&
           store.Operand2 == "@sp";
}

bool ConditionMakesNoCall(int i, int j) { return !CallOrTrapBetween(i + 2, j - 2); }

// The lowest register that is free and that no line of the condition
// names.
bool FreeRegisterFound(int i, int j, TOperandText& reg)
{
    bool taken[WorkRegisters] = {};
    for (int k = 0; k < WorkRegisters; ++k)
        taken[k] = !IsRegisterFree(k);
    for (int n = i + 2; n <= j - 2; ++n)
        for (int k = 0; k < WorkRegisters; ++k) {
            TOperandText name;
            RegisterName(k, name);
            if (MentionsOperand(n, name))
                taken[k] = true;
        }
    for (int k = 0; k < WorkRegisters; ++k)
        if (!taken[k]) {
            RegisterName(k, reg);
            return true;
        }
    return false;
}

} // namespace

TBooleanMismatch MatchPushedBoolean(int i, int j, TPushedBoolean& m)
{
    m = TPushedBoolean{};
    if (!LinesAsWritten(i, j))
        return TBooleanMismatch::NotAsWritten;
    if (!ConditionMakesNoCall(i, j))
        return TBooleanMismatch::CallInCondition;
    if (!FreeRegisterFound(i, j, m.Register))
        return TBooleanMismatch::NoFreeRegister;
    m.Clear = i;
    m.Store = j;
    m.ClearReadByTest = ConditionReadsClear(i, j);
    return TBooleanMismatch::None;
}

void RewritePushedBoolean(const TPushedBoolean& m)
{
    const TOperandText& reg = m.Register;
    // The condition may have taken the cleared register for a constant 0;
    // then that clear stays and the push becomes the clear of the value.
    if (m.ClearReadByTest) {
        TAsmLine& push = Line(m.Clear + 1);
        push.Opcode = "xor.w";
        push.Operand1 = reg;
        push.Operand2 = reg;
    } else {
        TAsmLine& first = Line(m.Clear);
        first.Operand1 = reg;
        first.Operand2 = reg;
        MakeNop(m.Clear + 1);
    }
    MakeNop(m.Store);
    TAsmLine& inc = Line(m.Store - 1);
    inc.Opcode = "inc.w";
    inc.Operand2 = reg;
    MarkRegisterInUse(RegisterNumber(reg));
}

TOperandText KeepBooleanInRegister(int i, int j)
{
    if (!RewriteRuns(rwKeepBooleanInRegister))
        return {};
    TPushedBoolean shape;
    if (MatchPushedBoolean(i, j, shape) != TBooleanMismatch::None)
        return {};
    RewritePushedBoolean(shape);
    return shape.Register;
}
