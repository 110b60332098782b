#include "windowmoves.h"

#include <cstdint>
#include <string>

#include "branches.h"
#include "buffer.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "window.h"
#include "workdef.h"

namespace {

bool IsMove(int i) { return TextBegins(Line(i).Opcode, "mov."); }

// "@sp+" or "@r2+": the line moves the stack or a pointer on.
bool IsPop(std::string_view operand) { return TextBegins(operand, "@") && operand.ends_with('+'); }

// The bits an "and." of this size can clear.
std::uint64_t SizeBits(std::string_view opcode)
{
    const int size = AccessSize(opcode);
    return size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}

// The merged mask clears, within the wider of the two sizes, exactly the
// bits the two masks cleared: a byte mask leaves bits 8 to 15 of a word
// alone, so and.w #4095 / and.b #252 cannot merge, and.w #255 / and.b #15 can.
bool MergedMaskKeepsBits(std::string_view op1, std::int64_t m1, std::string_view op2, std::int64_t m2,
                         std::uint64_t merged)
{
    const std::uint64_t bits1 = SizeBits(op1);
    const std::uint64_t bits2 = SizeBits(op2);
    const std::uint64_t wider = bits1 | bits2;
    const std::uint64_t kept = (static_cast<std::uint64_t>(m1) | ~bits1) & (static_cast<std::uint64_t>(m2) | ~bits2);
    return ((kept ^ merged) & wider) == 0;
}

} // namespace

// mov.x A,B ... mov.x B,A: the second move copies back what is there.
bool RuleCopyBack(int a)
{
    if (IsPastLastLine(a + 1) || !LineUnlabelled(a) || !IsMove(a))
        return false;
    const TAsmLine& line = Line(a);
    if (line.Operand2 == "sp" || line.Operand2 == "@-sp" || line.Operand1 == "@sp+")
        return false;
    int j = a - 1;
    while (IsTransparentLine(a, j))
        --j;
    if (j < 0 || !SameOpcode(a, j) || !Op1EqualsOp2(j, a) || !Op1EqualsOp2(a, j))
        return false;
    if (j != a - 1) {
        // A branch after the move may test the flags the move sets.  Nops
        // do not count; with nothing after them yet the move waits.
        if (!FlagsUnreadFrom(a + 1))
            return false;
    }
    MakeNop(a);
    return true;
}

// A result that the next move into its register overwrites unread.
bool RuleDeadResult(int a)
{
    if (a < 1 || !IsMoveToWorkRegister(a) || !Op2EqualsOp2(a - 1, a))
        return false;
    const TAsmLine& before = Line(a - 1);
    const TAsmLine& line = Line(a);
    const std::string_view prefix = before.Opcode.view().substr(0, 3);
    if (prefix.size() < 3 || !TextContains("add|and|dec|div|inc|mov|mul|or.|sha|shl|sub|xor", prefix) ||
        !TextContains(before.Opcode, OpcodeSuffix(line.Opcode)) || TextContains(line.Operand1, line.Operand2))
        return false;
    // A pop also moves the stack pointer on; it must stay.
    if (IsPop(before.Operand1))
        return false;
    MakeNop(a - 1);
    return true;
}

// The same move twice before a conditional branch: the second sets the
// same flags and the same value.
bool RuleDuplicateMove(int a)
{
    if (a < 2 || !IsCondBranchLine(Line(a)) || !IsMove(a - 1) || !SameInstruction(a - 1, a - 2))
        return false;
    const TAsmLine& second = Line(a - 1);
    if (second.Operand2 == "@(4,fp)" || !LineUnlabelled(a - 1) || TextContains(second.Operand1, second.Operand2))
        return false;
    MakeNop(a - 1);
    return true;
}

// mov.w @sp+,R / mov.w R,@-sp: a pop pushed straight back.
bool RulePopPush(int a)
{
    if (a < 1 || !LineUnlabelled(a))
        return false;
    const TAsmLine& push = Line(a);
    const TAsmLine& pop = Line(a - 1);
    if (push.Opcode != "mov.w" || push.Operand2 != "@-sp" || pop.Opcode != "mov.w" || pop.Operand1 != "@sp+" ||
        !Op1EqualsOp2(a, a - 1))
        return false;
    MakeNop(a);
    MakeNop(a - 1);
    return true;
}

// not/neg/ext of a register that the next move overwrites unread.
bool RuleDeadUnary(int a)
{
    if (a < 1 || !IsMoveToWorkRegister(a) || !LineUnlabelled(a - 1))
        return false;
    const TAsmLine& before = Line(a - 1);
    const TAsmLine& line = Line(a);
    const std::string_view prefix = before.Opcode.view().substr(0, 3);
    if (prefix.size() < 3 || !TextContains("not.neg.ext", prefix) ||
        !TextContains(before.Opcode, OpcodeSuffix(line.Opcode)) || !Op1EqualsOp2(a - 1, a) ||
        TextContains(line.Operand1, line.Operand2))
        return false;
    MakeNop(a - 1);
    return true;
}

// An earlier identical store that line a overwrites.  A push and a store
// to the stack's top are never dead: the stack pointer may have moved.
bool RuleDeadStore(int a)
{
    if (!IsMoveFromWorkRegister(a))
        return false;
    const std::string_view target = Line(a).Operand2.view();
    if (target == "@-sp" || target == "@sp")
        return false;
    const int j = FindEarlierStore(a);
    if (j < 0)
        return false;
    MakeNop(j);
    return true;
}

// and.b #255 changes no bit; it goes unless a branch reads its flags.
bool RuleAndByte255(int a)
{
    if (a < 2 || Line(a - 1).Opcode != "and.b" || Line(a - 1).Operand1 != "#255")
        return false;
    if (!FlagsUnreadFrom(a))
        return false;
    MakeNop(a - 1);
    return true;
}

// and.w #65535 before a word move of its register, which sets the flags.
bool RuleAndWord65535(int a)
{
    if (a < 2 || Line(a - 1).Opcode != "and.w" || Line(a - 1).Operand1 != "#65535" || Line(a).Opcode != "mov.w" ||
        !Op1EqualsOp2(a, a - 1))
        return false;
    MakeNop(a - 1);
    return true;
}

// Two masks of one operand become one "and.l" of both masks.
bool RuleMergeAnd(int a)
{
    if (a < 2 || !TextBegins(Line(a - 1).Opcode, "and.") || !TextBegins(Line(a).Opcode, "and.") ||
        !Op2EqualsOp2(a - 1, a))
        return false;
    // Code that jumps to line a was not masked by line a-1.
    if (!LineUnlabelled(a))
        return false;
    std::int64_t first = 0;
    std::int64_t second = 0;
    if (!DecimalImmediate(Line(a - 1).Operand1, first) || !DecimalImmediate(Line(a).Operand1, second))
        return false;
    const std::uint64_t merged = static_cast<std::uint64_t>(first) & static_cast<std::uint64_t>(second);
    if (!MergedMaskKeepsBits(Line(a - 1).Opcode, first, Line(a).Opcode, second, merged))
        return false;
    TAsmLine& line = Line(a);
    line.Operand1 = "#" + std::to_string(static_cast<std::int64_t>(merged));
    line.Opcode = "and.l";
    MakeNop(a - 1);
    return true;
}

// t := a; a := b; b := t through one register X:
//   mov A,X / mov X,T / mov B,X / mov X,A / mov T,X / mov X,B
// becomes mov A,X / mov X,T / mov B,R / mov R,A / mov X,B: X still holds the
// value of T, and T keeps its store for later reads.
bool RuleSwapMoves(int a)
{
    if (a < 5)
        return false;
    for (int i = a - 5; i <= a; ++i)
        if (!IsMove(i) || (i > a - 5 && !LineUnlabelled(i)))
            return false;
    if (!Op1EqualsOp2(a, a - 3) || !Op1EqualsOp2(a - 1, a - 4) || !Op1EqualsOp2(a - 2, a - 5) ||
        !Op1EqualsOp2(a - 3, a) || !Op1EqualsOp2(a - 4, a - 1) || !Op1EqualsOp2(a - 5, a - 2))
        return false;
    // One work register X carries the exchange: the first and the third
    // move fill it, the temporary T is stored from it; X addresses none of
    // the places, and A is not T (the reload of T would read the new A).
    const std::string_view x = Line(a - 5).Operand2.view();
    if (!Op2EqualsOp2(a - 5, a - 3) || !IsWorkRegister(x) || !Op1EqualsOp2(a - 4, a - 5) ||
        TextContains(Line(a - 5).Operand1, x) || TextContains(Line(a - 4).Operand2, x) ||
        TextContains(Line(a - 3).Operand1, x) || Op1EqualsOp1(a - 5, a - 1))
        return false;
    // The registers the code generator holds live on below the six lines.
    RuleReadsState();
    const TOperandText reg = UnnamedWorkRegister(a - 5, HeldRegisters());
    if (reg.empty())
        return false;
    Line(a - 3).Operand2 = reg;
    Line(a - 2).Operand1 = reg;
    MakeNop(a - 1);
    return true;
}

// An extension that an identical one above has already done.
bool RuleRepeatedExtend(int a)
{
    if ((OpcodeFacts(Line(a).Opcode) & ofExtend) == 0)
        return false;
    const int j = FindSameInstructionAbove(a);
    if (j < 0 || !NoWriteBetween(j + 1, a - 1, Line(a).Operand1))
        return false;
    MakeNop(a);
    return true;
}
