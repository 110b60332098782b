#pragma once

#include "typedef.h"

// Lines i (clear and push of a word 0) to j (store of 1 over it): the value
// kept in a free register instead; the register text, or empty on failure.
TOperandText KeepBooleanInRegister(int i, int j);
