#pragma once
// The pass that keeps a BOOLEAN value in a free register instead of the
// word its condition code pushed, as a match that only reads the lines
// into a shape and a rewrite from that shape.

#include "typedef.h"

// What the match found.
struct TPushedBoolean {
    int Clear = -1;             // xor.w rZ,rZ, then mov.w rZ,@-sp
    int Store = -1;             // mov.w #1,rO, then (this line) mov.w rO,@sp
    TOperandText Register;      // the free register that keeps the value
    bool ClearReadByTest = false;   // the condition reads the cleared register as a constant 0
};

// The first precondition that the lines do not meet, in the order the
// match asks them.
enum class TBooleanMismatch {
    None,
    NotAsWritten,       // the lines are no longer the clear, push, 1 and store
    CallInCondition,    // the condition code calls a routine
    NoFreeRegister,     // the condition names, or the statement holds, every register
};

// Lines i (clear and push of a word 0) to j (store of 1 over it).  Reads
// the lines and the register pool only.
TBooleanMismatch MatchPushedBoolean(int i, int j, TPushedBoolean& shape);
// Rewrites the lines of a shape that matched and marks its register in use.
void RewritePushedBoolean(const TPushedBoolean& shape);

// The value kept in a free register instead; the register text, or empty
// when the lines stay.
TOperandText KeepBooleanInRegister(int i, int j);
