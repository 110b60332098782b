#pragma once
// The multiplication pass of a word loop left in memory form, as a match
// that only reads the lines into a shape and a rewrite from that shape.

#include <cstdint>
#include <string>

#include "typedef.h"

// The bottom of a word loop left in memory form, its variable V in a
// frame slot or reached through a frame pointer in rB:
//   [mov.l X,rB] / mov.w V,rS / inc.w #1,rS / mov.w rS,V / cmp.w #L,rS / ble top
struct TMemoryBottom {
    int Reload = -1;        // mov.l X,rB; -1 when rB holds X from before
    int Load = -1;          // mov.w V,rS
    TOperandText Var;       // V
    TOperandText Step;      // rS
    TOperandText Limit;     // L, without "#"
    std::int64_t LimitValue = 0;
    int Top = -1;
};

// What the match found: line indexes, -1 for none.
struct TMemoryMultiply {
    TMemoryBottom Bottom;
    int Top = -1;                   // the loop's first line
    int Last = -1;                  // the body's last line, before the step
    TOperandText Pointer;           // the frame slot of the variable's frame pointer; empty in the own frame
    std::int64_t Displacement = 0;  // of the variable through that pointer
    int Read = -1;                  // mov.w V,x: the body's one read of the variable
    TOperandText Copy;              // x
    int Multiply = -1;              // mulxs.w or mulxu.w of the copy
    bool Unsigned = false;
    bool CopyIsSource = false;      // the copy is the multiplication's operand 1
    TOperandText Product;           // the multiplication's operand 2
    TOperandText Multiplier;        // the register with the constant
    std::int64_t Factor = 0;        // the constant
    int FactorLoad = -1;            // its load, when it goes with the multiplication
    int StartStore = -1;            // mov.w r,V in front of the loop
    std::int64_t Start = 0;
    std::string ScaledStart;
    std::string ScaledLimit;
    bool StepProduct = false;       // the product register itself is stepped
    TOperandText Stepped;           // the stepped long register
};

// The first precondition that the loop does not meet, in the order the
// match asks them.
enum class TMultiplyMismatch {
    None,
    NoMemoryBottom,             // the buffer does not end in the memory form's step and test
    BranchLeavesLoop,           // a branch of the body goes outside the loop
    FramePointerUnknown,        // the variable's frame pointer is not a slot loaded and kept
    ReloadReadByBody,           // the body reads the register that the step reloads
    VariableReachedOtherwise,   // a line reaches the variable's bytes by another text
    BodyCalls,                  // a call in the body
    VariableNotReadOnce,        // the variable is not named once, by a word load into a work register
    CopyRegisterUsedBefore,     // the copy's register is named in the body before the load
    NoMultiplication,           // the next line naming the copy multiplies no two work registers
    FactorNotConstant,          // the multiplier is no constant 1..32767 loaded in the loop
    CopyReadAfter,              // the copy is read after the multiplication
    NoStartStore,               // no word store of a register into the variable just in front
    StartNotConstant,           // the stored register holds no known constant
    UnsignedBelowZero,          // an unsigned product over negative values
    BoundsNotIntegers,          // the start or the limit is outside INTEGER
    ScaledBoundTooLong,         // a scaled bound does not fit its operand
    NoFreeRegister,             // no register to step
    BufferFull,                 // no room for the final store
};

// s: the first line of the FOR statement.  Reads the lines only.
TMultiplyMismatch MatchMemoryLoopMultiplication(int s, TMemoryMultiply& shape);
// Rewrites the loop of a shape that matched, as long as the lines have not
// changed since.
void RewriteMemoryLoopMultiplication(const TMemoryMultiply& shape);
