#include "nops.h"

#include "workdef.h"

void MakeNop(int i)
{
    TAsmLine& line = Work.InstrBuffer[static_cast<std::size_t>(i)];
    line.Opcode = "nop";
    line.Operand1.clear();
    line.Operand2.clear();
}
