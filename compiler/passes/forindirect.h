#pragma once
// The pass that keeps a control variable of an outer routine in a work
// register, as a match that only reads the lines into a shape and a
// rewrite from that shape.

#include <cstdint>
#include <string>
#include <vector>

#include "forshape.h"
#include "typedef.h"

// The variable of an outer frame: `Bytes` bytes at displacement `Offset`
// of the frame whose pointer lies in the slot `Pointer` (@(e,fp)).
struct TFrameVariable {
    TOperandText Pointer;
    std::int64_t Offset = 0;
    int Bytes = 2;
    std::string Sfx;
};

// The registers known to hold the variable's frame pointer, and those
// known to hold the pointer of another frame (from another slot).
struct TPointerRegisters {
    unsigned Held = 0;
    unsigned Others = 0;
};

// What the match found: line indexes, -1 for none.
struct TIndirectLoop {
    int StartStore = -1;            // mov.x v,@(d,rB): the start value stored
    TFrameVariable Var;
    TOperandText Value;             // v
    int Base = -1;                  // B
    TOperandText BaseName;          // rB
    TPointerRegisters AtLabel;      // the pointer registers at a label of the loop
    TPointerRegisters Held;         // those at the end of the body
    std::vector<int> Loads;         // loads of the variable in the body
    std::vector<int> Reloads;       // reloads of the pointer into a register that holds it
    int StepReload = -1;            // the step's reload of the pointer, when it is one of those
    int StepLoad = -1;              // the step's load of the variable
    forloop::TForBottom Bottom;
    int StartLoad = -1;             // the load of v, which takes the register
    TOperandText Register;          // the free register the variable lives in
};

// The first precondition that the loop does not meet, in the order the
// match asks them.
enum class TIndirectMismatch {
    None,
    NoStartStore,           // the start is not stored from a work register through a register
    FramePointerUnknown,    // that register was not loaded from a frame slot and kept
    UseUnknown,             // a line of the loop uses the variable or its pointer otherwise
    NoStepLoad,             // the step does not load the variable through the pointer
    NoStepAndTest,          // the step and test do not have a known shape
    LoadDroppedByRules,     // the flush-time register rules would drop a load's replacement
    StartLoadUnusable,      // the start value's load cannot take the register
    NoFreeRegister,         // no register to keep the variable in
};

// first: the FOR statement's first line; p: the line storing the start
// value (or a line after it, the nops between skipped); z: the first line
// of the step and test.  Reads the lines only.
TIndirectMismatch MatchIndirectForVariable(int first, int p, int z, TIndirectLoop& shape);
// Rewrites the loop of a shape that matched, as long as the lines have not
// changed since.
void RewriteIndirectForVariable(const TIndirectLoop& shape);
