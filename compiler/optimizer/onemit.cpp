#include "onemit.h"

#include "labels.h"
#include "regpool.h"
#include "workdef.h"

void CountLabelReference(TNewInstruction& n)
{
    if (!n.Operand1.empty() && n.Operand1[0] == '$')
        AddLabelRef(n.Operand1);
}

// No address register and no unlocked work register survives a call.
void ForgetRegistersOnCall(TNewInstruction& n)
{
    if (n.Opcode != "bsr")
        return;
    FlushAddressCache();
    ReleaseUnlockedRegisters();
    Work.CallEmitted = true;
}

// The remaining rewriting rules apply no rule yet.
void UseXorClear(TNewInstruction&) {}
void UseIncDec(TNewInstruction&) {}
void UseBitSet(TNewInstruction&) {}
void DropExtendBeforeMask(TNewInstruction&) {}
void UseExtendForByteMask(TNewInstruction&) {}
void UseExtendForWordMask(TNewInstruction&) {}
void DropExtendBeforeStore(TNewInstruction&) {}
void DropStepBeforeOverwrite(TNewInstruction&) {}
void ReplacePopPush(TNewInstruction&) {}

// The absorbing rules absorb nothing yet.
bool CancelIncDec(TNewInstruction&) { return false; }
bool DropRedundantCompare(TNewInstruction&) { return false; }
bool MergeStringAppend(TNewInstruction&) { return false; }
bool MergeStackAdjust(TNewInstruction&) { return false; }
bool WidenMaskBeforeExtend(TNewInstruction&) { return false; }
bool MergeDataLines(TNewInstruction&) { return false; }
bool DropRedundantAlign(TNewInstruction&) { return false; }
bool DropAddZero(TNewInstruction&) { return false; }
bool MergeDoubleExtend(TNewInstruction&) { return false; }
bool MergeConstantPushes(TNewInstruction&) { return false; }
bool MergeFramePushes(TNewInstruction&) { return false; }
bool LoadOddByteAsWord(TNewInstruction&) { return false; }
bool WidenEarlierMask(TNewInstruction&) { return false; }

// The label of an "org" line belongs to the aligned address after it.
void PassOrgLabel()
{
    if (Work.LineCount == 0)
        return;
    TAsmLine& last = Work.InstrBuffer[static_cast<std::size_t>(Work.LineCount - 1)];
    if (last.Opcode != "org")
        return;
    Work.PendingLabel = last.Label;
    last.Label.clear();
}
