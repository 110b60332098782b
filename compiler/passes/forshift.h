#pragma once
// The pass that steps a shifted LONGINT loop register by the shift's scale,
// as a match that only reads the lines into a shape and a rewrite from that
// shape.

#include <string>

#include "typedef.h"

// What the match found: line indexes, -1 for none.  The loop:
//   start: mov.l #S,r or xor.l r,r ... top: mov.l r,x / shal.l ... x / body /
//   inc.l #1,r / cmp.l #L,r / ble top
struct TShiftLoop {
    int Last = -1;              // the "ble" line
    TOperandText Register;      // r
    TOperandText Limit;         // #L
    int Top = -1;               // mov.l r,x
    TOperandText Copy;          // x
    int Shift = 0;              // the shift count n, 1 to 3
    int Rest = -1;              // the first line after the shifts
    int Add = -1;               // the first add.l of the body that names x
    bool ReadsCopy = false;     // that add reads x (else it adds to x)
    int StartLoad = -1;         // the start's load of r
    int Factor = 1;             // 2 to the n
    std::string ScaledStart;
    std::string ScaledLimit;
    TOperandText Stepped;       // the register stepped: r, or x when no add names x
};

// The first precondition that the loop does not meet, in the order the
// match asks them.
enum class TShiftMismatch {
    None,
    NoLongStep,             // the buffer does not end in inc.l #1,r / cmp.l #L,r / ble
    TopUnknown,             // the loop's top is not inside the FOR statement, with a body
    BodyCalls,              // a call or trap in the loop
    NoTopCopy,              // the top does not copy r into another work register
    NoTopShift,             // the copy is not shifted left by 1 to 3 right after
    RegisterReadInBody,     // the body names r after the shifts
    CopyUsedOtherwise,      // the copy is read or written where the stepped register cannot stand
    StartNotConstant,       // r is not loaded with a constant in front of the loop
    ScaledBoundTooLong,     // a scaled bound leaves LONGINT
    CopyRegisterHeld,       // stepping in the copy's register: it holds a value in front of the loop
};

// s: the first line of the FOR statement.  Reads the lines only.
TShiftMismatch MatchLoopShift(int s, TShiftLoop& shape);
// Rewrites the loop of a shape that matched, as long as the lines have not
// changed since.
void RewriteLoopShift(const TShiftLoop& shape);
