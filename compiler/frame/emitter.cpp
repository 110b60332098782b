#include "emitter.h"

#include "buffer.h"
#include "onemit.h"
#include "window.h"
#include "workdef.h"

void EmitInstruction(std::string_view opcode, std::string_view operand1, std::string_view operand2)
{
    TNewInstruction n;
    n.Operand2 = operand2;
    n.Operand1 = operand1;
    n.Opcode = opcode;
    // The whole pending label, so that BufferInstruction can refuse one that
    // would not fit instead of cutting it.
    const String32 label = Work.PendingLabel;

    if (RunOnEmitRules(n))
        return;     // the label stays pending for the next instruction

    Work.PendingLabel.clear();
    BufferInstruction(label, n.Opcode, n.Operand1, n.Operand2);
    RemoveRepeatedClear(Work.LineCount - 1);
    PassOrgLabel();
    ++Work.EmittedLines;
}
