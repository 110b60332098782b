#include "nops.h"

#include "buffer.h"

void MakeNop(int i)
{
    TAsmLine& line = Line(i);
    line.Opcode = "nop";
    line.Operand1.clear();
    line.Operand2.clear();
}
