#include "emitter.h"

#include "buffer.h"
#include "onemit.h"
#include "window.h"
#include "workdef.h"

namespace {

void RunRewritingRules(TNewInstruction& n)
{
    RestoreZeroTest(n);
    CountLabelReference(n);
    ForgetRegistersOnCall(n);
    UseXorClear(n);
    UseIncDec(n);
    UseBitSet(n);
    DropExtendBeforeMask(n);
    UseExtendForByteMask(n);
    UseExtendForWordMask(n);
    DropExtendBeforeStore(n);
    DropStepBeforeOverwrite(n);
    ReplacePopPush(n);
}

// True when a rule dropped the new instruction or folded it into the lines
// already buffered; the first rule that answers true ends the search.
bool RunAbsorbingRules(TNewInstruction& n)
{
    return CancelIncDec(n) || DropRedundantCompare(n) || MergeStringAppend(n) || MergeStackAdjust(n) ||
           WidenMaskBeforeExtend(n) || MergeDataLines(n) || DropRedundantAlign(n) || DropAddZero(n) ||
           MergeDoubleExtend(n) || MergeConstantPushes(n) || MergeFramePushes(n) ||
           LoadOddByteAsWord(n) || WidenEarlierMask(n);
}

} // namespace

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
