#include "emitter.h"

#include <cstddef>
#include <iterator>

#include "buffer.h"
#include "onemit.h"
#include "switches.h"
#include "window.h"
#include "workdef.h"

namespace {

struct TRewritingRule {
    const char* Name;   // for TARVEL_OFF
    void (*Rule)(TNewInstruction&);
};

struct TAbsorbingRule {
    const char* Name;
    bool (*Rule)(TNewInstruction&);
};

#define ON_EMIT_RULE(r) {#r, r}

// The orders are part of the behaviour.
constexpr TRewritingRule RewritingRules[] = {
    ON_EMIT_RULE(UseXorClear),           ON_EMIT_RULE(UseIncDec),
    ON_EMIT_RULE(UseBitSet),             ON_EMIT_RULE(DropExtendBeforeMask),
    ON_EMIT_RULE(UseExtendForByteMask),  ON_EMIT_RULE(UseExtendForWordMask),
    ON_EMIT_RULE(DropExtendBeforeStore), ON_EMIT_RULE(DropStepBeforeOverwrite),
    ON_EMIT_RULE(ReplacePopPush),
};

constexpr TAbsorbingRule AbsorbingRules[] = {
    ON_EMIT_RULE(CancelIncDec),          ON_EMIT_RULE(DropRedundantCompare),
    ON_EMIT_RULE(MergeStringAppend),     ON_EMIT_RULE(MergeStackAdjust),
    ON_EMIT_RULE(WidenMaskBeforeExtend), ON_EMIT_RULE(MergeDataLines),
    ON_EMIT_RULE(DropRedundantAlign),    ON_EMIT_RULE(DropAddZero),
    ON_EMIT_RULE(MergeDoubleExtend),     ON_EMIT_RULE(MergeConstantPushes),
    ON_EMIT_RULE(MergeFramePushes),      ON_EMIT_RULE(LoadOddByteAsWord),
    ON_EMIT_RULE(WidenEarlierMask),
};

#undef ON_EMIT_RULE

constexpr std::size_t RewritingCount = std::size(RewritingRules);
constexpr std::size_t AbsorbingCount = std::size(AbsorbingRules);
static_assert(RewritingCount + AbsorbingCount <= std::tuple_size_v<decltype(Work.OnEmitRuleOff)>,
              "a switch for every on-emit rule");

// The reference counts and the register state must follow every
// instruction, and a compare that DropRedundantCompare left out comes back
// when a branch needs it: these run whatever is switched off.
void RunRewritingRules(TNewInstruction& n)
{
    RestoreZeroTest(n);
    CountLabelReference(n);
    ForgetRegistersOnCall(n);
    for (std::size_t r = 0; r < RewritingCount; ++r)
        if (!Work.OnEmitRuleOff[r])
            RewritingRules[r].Rule(n);
}

// True when a rule dropped the new instruction or folded it into the lines
// already buffered; the first rule that answers true ends the search.
bool RunAbsorbingRules(TNewInstruction& n)
{
    for (std::size_t r = 0; r < AbsorbingCount; ++r)
        if (!Work.OnEmitRuleOff[RewritingCount + r] && AbsorbingRules[r].Rule(n))
            return true;
    return false;
}

} // namespace

void SwitchOnEmitRules()
{
    for (std::size_t r = 0; r < RewritingCount; ++r)
        Work.OnEmitRuleOff[r] = RewriteOff("onemit", RewritingRules[r].Name);
    for (std::size_t r = 0; r < AbsorbingCount; ++r)
        Work.OnEmitRuleOff[RewritingCount + r] = RewriteOff("onemit", AbsorbingRules[r].Name);
}

void EmitInstruction(std::string_view opcode, std::string_view operand1, std::string_view operand2)
{
    TNewInstruction n;
    n.Operand2 = operand2;
    n.Operand1 = operand1;
    n.Opcode = opcode;
    // The whole pending label, so that BufferInstruction can refuse one that
    // would not fit instead of cutting it.
    const String32 label = Work.PendingLabel;

    RunRewritingRules(n);
    if (RunAbsorbingRules(n))
        return;     // the label stays pending for the next instruction

    Work.PendingLabel.clear();
    BufferInstruction(label, n.Opcode, n.Operand1, n.Operand2);
    RemoveRepeatedClear(Work.LineCount - 1);
    PassOrgLabel();
    ++Work.EmittedLines;
}
