#pragma once
// Lines taken out of the code become "nop" and keep their place, label and
// raw lines until the nops are removed.

// Line i becomes "nop" with empty operands; label counts are not changed.
void MakeNop(int i);
