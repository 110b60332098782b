#pragma once
// The passes over a finished FOR loop.  They know the loop's bottoms as the
// FOR statement emits them:
//   signed:      mov t,r / inc r / mov r,t / [cmp L,r] / ble top
//                (or dec / bge; a pushed limit is read by mov @sp,r2)
//   exact const: mov t,r / inc r / mov r,t / [cmp #L+1,r] / bne top
//   exact:       mov t,r / [cmp L,r] / beq exit / inc r / mov r,t / bra top
// each possibly followed by the "adds" that drops a pushed limit.  A
// compare with #0 may be missing: the store before it set the flags.
// Every pass checks the whole shape before it changes the first line.
// These are the readings of those lines that the FOR passes share.

#include <cstdint>
#include <string>
#include <string_view>

#include "typedef.h"

namespace forloop {

int BackOverNops(int i);

// The line that gave reg the value it has at line `from`, searched back no
// further than `stop`: -1 when a call, a label or a branch comes first (the
// value then comes from elsewhere, a function's result after a call).
int FindLoadBeforeCall(std::string_view reg, int from, int stop);

// Lines a..b name reg only as a whole operand, so that renaming those
// operands renames every use.
bool OnlyWholeUses(int a, int b, std::string_view reg);

// Operands equal to from become to in lines a..b; tells whether any did.
bool RenameOperands(int a, int b, std::string_view from, std::string_view to);

// The bottom of a FOR loop from its first line z to the last buffered line.
struct TForBottom {
    int Load = -1;          // mov t,r
    int Step = -1;          // inc/dec #1,r
    int Store = -1;         // mov r,t
    int Compare = -1;       // cmp L,r; -1 when the flags come from the store
    int Exit = -1;          // beq exit (exact shape)
    int Back = -1;          // ble/bge/bne/bra top
    TOperandText Reg;       // r
};

bool MatchForBottom(int z, std::string_view var, const std::string& sfx, TForBottom& b);

// The step's load of the variable goes once the variable lives in r.  In
// the exact shape without a compare that load also set the flags its "beq"
// reads (the compare with 0 was left out as redundant): r is then tested in
// its place.
void ReplaceStepLoad(const TForBottom& b, std::string_view r, const std::string& sfx);

// Some path from line a reads reg before it loads it again (labels do not
// end its value; branches are followed).
bool ReadBeforeLoad(int a, std::string_view reg);

bool LineWritesRegister(int k, std::string_view reg);

bool WrittenBetween(int a, int b, std::string_view reg);

// A move of a register into work register d at line k keeps its effect
// under the register rules, which take d as dead at the next label, call
// or "bra" and drop the move: a branch follows it, d is loaded or written
// before that point, or d is loaded again after it before any read.
bool MoveSurvivesRegisterRules(int k, std::string_view d);

// v times m is a LONGINT, computed without leaving the host's range
// (m is at most 32767).
bool ScaledInLongRange(std::int64_t v, std::int64_t m);

// An operand @(d,rN) through work register rN.
bool RegisterDisplacement(std::string_view op, std::int64_t& d, int& reg);

unsigned Bit(int n);

bool IsMultiply(std::string_view op);

// The multiplier loaded into reg for line k by a "mov.w #m" inside the
// body (from top on), reg not read between.
int ConstantLoad(std::string_view reg, int k, int top, std::int64_t& m);

// The bound b times m as an immediate: written as the product m*b for the
// assembler when b is a plain number, computed for a negative one.
bool ScaledBound(std::string_view b, int m, std::string& out);

}  // namespace forloop
