#pragma once
// The on-emit rules: run inside EmitInstruction on its working copies of the
// new instruction before it is buffered.  A rewriting rule that answers true
// has changed the new instruction or the last line; an absorbing rule that
// answers true has dropped the new instruction or folded it into earlier
// lines.

#include "typedef.h"

// EmitInstruction's working copies of the new instruction.
struct TNewInstruction {
    String48 Opcode;
    String48 Operand1;
    String48 Operand2;
};

// Before the rules: a branch that reads C (or V) right after a compare with
// zero that DropRedundantCompare left out or wrote as "and" gets it back.
void RestoreZeroTest(TNewInstruction& n);

// Rewriting rules, in the order the emitter runs them.
void CountLabelReference(TNewInstruction& n);
void ForgetRegistersOnCall(TNewInstruction& n);
bool UseXorClear(TNewInstruction& n);
bool UseIncDec(TNewInstruction& n);
bool UseBitSet(TNewInstruction& n);
bool DropExtendBeforeMask(TNewInstruction& n);
bool UseExtendForByteMask(TNewInstruction& n);
bool UseExtendForWordMask(TNewInstruction& n);
bool DropExtendBeforeStore(TNewInstruction& n);
bool DropStepBeforeOverwrite(TNewInstruction& n);
bool ReplacePopPush(TNewInstruction& n);

// Absorbing rules, in the order the emitter tries them.
bool CancelIncDec(TNewInstruction& n);
bool DropRedundantCompare(TNewInstruction& n);
bool MergeStringAppend(TNewInstruction& n);
bool MergeStackAdjust(TNewInstruction& n);
bool WidenMaskBeforeExtend(TNewInstruction& n);
bool MergeDataLines(TNewInstruction& n);
bool DropRedundantAlign(TNewInstruction& n);
bool DropAddZero(TNewInstruction& n);
bool MergeDoubleExtend(TNewInstruction& n);
bool MergeConstantPushes(TNewInstruction& n);
bool MergeFramePushes(TNewInstruction& n);
bool LoadOddByteAsWord(TNewInstruction& n);
bool WidenEarlierMask(TNewInstruction& n);

// The bookkeeping, then the rules that are switched on, in order: true
// when an absorbing rule took the new instruction.
bool RunOnEmitRules(TNewInstruction& n);

// After buffering: an "org" line hands its label on to the next line.
void PassOrgLabel();
