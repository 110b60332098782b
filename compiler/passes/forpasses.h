#pragma once
// Rewrites of a finished FOR loop's buffered lines so that it runs in
// registers: the control variable and a pushed limit kept in free work
// registers, a loop whose body never reads its variable counted down to
// zero, and a scaled control variable stepped by the scale directly.
// Each pass changes nothing when its loop does not have the shape it knows.

#include <string_view>

#include "typedef.h"

// The lowest of r0..r5 that lines a..b do not name and that is neither in
// use, locked nor the base of an active WITH statement; -1 when none is.
int LowestFreeRegister(int a, int b);

// first: the FOR statement's first line (the start code lies from there);
// start: the line storing the start value (or a line after it, the nops
// between skipped); z: the first line of the step and test.
void KeepForVariableInRegister(int first, int start, int z);
void KeepIndirectForVariableInRegister(int first, int start, int z);
// load: the start load of the loop register, step: its step line,
// branch: the branch back to the top.
void CountDownForLoop(int load, int step, int branch);
// s: the first line of the FOR statement.
void KeepLimitInRegister(int s);
// The scaling passes, in the order ReduceLoopMultiplications runs them: a
// word loop whose body uses its register only times a constant, one that
// only shifts it, and a loop left in memory form that multiplies it.
void ReduceWordLoopScaling(int s);
void ReduceLoopShift(int s);
void ReduceMemoryLoopMultiplication(int s);
void ReduceLoopMultiplications(int s);
