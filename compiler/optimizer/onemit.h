#pragma once
// The on-emit rules: run inside EmitInstruction on its working copies of the
// new instruction before it is buffered.  Rewriting rules change the new
// instruction or earlier lines; an absorbing rule that answers true has
// dropped the new instruction or folded it into earlier lines.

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
void UseXorClear(TNewInstruction& n);
void UseIncDec(TNewInstruction& n);
void UseBitSet(TNewInstruction& n);
void DropExtendBeforeMask(TNewInstruction& n);
void UseExtendForByteMask(TNewInstruction& n);
void UseExtendForWordMask(TNewInstruction& n);
void DropExtendBeforeStore(TNewInstruction& n);
void DropStepBeforeOverwrite(TNewInstruction& n);
void ReplacePopPush(TNewInstruction& n);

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

// After buffering: an "org" line hands its label on to the next line.
void PassOrgLabel();
