// The save of a WITH base register that nothing reloads is dropped when
// the WITH statement ends.
#include "withpass.h"

#include "buffer.h"
#include "nops.h"
#include "switches.h"
#include "workdef.h"

void DropUnusedBaseSave(std::string_view baseText, std::string_view slotText)
{
    if (!RewriteRuns(rwDropUnusedBaseSave))
        return;
    if (baseText.empty() || slotText.empty())
        return;
    for (int i = Work.LineCount - 1; i >= 0; --i) {
        const TAsmLine& line = ReadLine(i);
        if (line.Opcode != "mov.l")
            continue;
        if (line.Operand1 == slotText)
            return;     // the base is reloaded after a call: the save stays
        if (line.Operand1 == baseText && line.Operand2 == slotText) {
            MakeNop(i);
            return;
        }
    }
}
