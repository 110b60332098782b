// The passes over a finished CASE dispatch.  Threading, call tables and
// the dropping of compares that lead to the default are not done yet: the
// dispatch is kept as emitted.
#include "casepasses.h"

#include <string>

#include "buffer.h"
#include "workdef.h"

void OptimizeCaseTable(TCaseArm*, std::string_view, std::string_view) {}

void OptimizeCaseChain(std::string_view, std::string_view) {}

// A call in the selector code destroys the WITH base registers: each is
// reloaded from its save slot right after the last call of the dispatch.
void ReloadWithBases(std::string_view dispatch)
{
    if (Work.WithBaseCount <= 0)
        return;
    int call = -1;
    for (int i = Work.LineCount - 1; i >= 0; --i) {
        const TAsmLine& line = Line(i);
        if (line.Opcode == "bsr") {
            call = i;
            break;
        }
        if (line.Label == dispatch)
            break;
    }
    if (call < 0)
        return;
    for (int i = 0; i < Work.WithBaseCount && i < MaxWithBases; ++i) {
        InsertEmptyLine(call + 1);
        TAsmLine& reload = Line(call + 1);
        reload.Opcode = "mov.l";
        reload.Operand1 = "@(" + std::to_string(Work.WithBases[i].SaveSlot) + ",fp)";
        reload.Operand2 = Work.WithBases[i].BaseText;
    }
}
