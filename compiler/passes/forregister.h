#pragma once
// The pass that keeps a frame slot's control variable in a work register,
// as a match that only reads the lines into a shape and a rewrite from
// that shape.

#include <string>

#include "forshape.h"
#include "typedef.h"

// What the match found: line indexes, -1 for none.
struct TFrameLoop {
    int StartStore = -1;        // mov.x v,V: the start value stored into the slot V
    std::string Sfx;            // the variable's size suffix
    TOperandText Var;           // V
    TOperandText Value;         // v
    forloop::TForBottom Bottom;
    int StartLoad = -1;         // the load of v in front of the store
    bool RenameLoad = false;    // that load takes the register (else a constant is loaded again)
    TOperandText Register;      // the free register the variable lives in
};

// The first precondition that the loop does not meet, in the order the
// match asks them.
enum class TFrameLoopMismatch {
    None,
    NoStartStore,               // the start is not stored from a work register into a frame slot
    NoStepAndTest,              // the step and test do not have a known shape
    VariableReachedOtherwise,   // a line reaches the variable's bytes by another text
    RenameLosesMove,            // the body stores the variable, or a load of it would become a dropped move
    StartValueUnusable,         // the start value is neither the start code's own load nor a constant
    NoFreeRegister,             // no register to keep the variable in
};

// first: the FOR statement's first line; p: the line storing the start
// value (or a line after it, the nops between skipped); z: the first line
// of the step and test.  Reads the lines only.
TFrameLoopMismatch MatchFrameForVariable(int first, int p, int z, TFrameLoop& shape);
// Rewrites the loop of a shape that matched, as long as the lines have not
// changed since; z as for the match.
void RewriteFrameForVariable(const TFrameLoop& shape, int z);
