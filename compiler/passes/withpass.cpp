// The save of a WITH base register that nothing reloads is dropped when
// the WITH statement ends, and so are the reloads that no call made
// necessary.
#include "withpass.h"

#include <vector>

#include "buffer.h"
#include "nops.h"
#include "predicates.h"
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

// The base is reloaded at every label inside the WITH statement, as a jump
// there (a loop's way back) may come from past a call.  When the statement
// holds no call at all, the register keeps the base throughout and none of
// those reloads is needed.
void DropBaseReloadsWithoutCall(int first, std::string_view baseText, std::string_view slotText)
{
    if (!RewriteRuns(rwDropBaseReloadsWithoutCall))
        return;
    if (first < 0 || baseText.empty() || slotText.empty())
        return;
    std::vector<int> reloads;
    for (int i = first; i < Work.LineCount; ++i) {
        if (IsCallOrTrapLine(i))
            return;
        const TAsmLine& line = ReadLine(i);
        if (line.Opcode == "mov.l" && line.Operand1 == slotText && line.Operand2 == baseText)
            reloads.push_back(i);
    }
    for (const int i : reloads)
        MakeNop(i);
}
