// IN tests: the members of the set constant grouped into runs, each run
// tested by one or two compares.  A width of one byte uses the unsigned
// branches; wider values below 0 fall out at the first "blt".

#include "intest.h"

#include <string>

#include "constdata.h"
#include "emitter.h"
#include "exprtree.h"
#include "regload.h"
#include "typerules.h"

namespace {

bool IsMember(const TConstValue& set, int i) { return (set.SetBits[i / 8] >> (i % 8)) & 1; }

void CompareWith(const std::string& cmp, std::int32_t c, std::string_view v)
{
    // A compare with 0 is dropped by the on-emit rules when the line that
    // produced the value set the flags; a reused register needs it.
    EmitInstruction(cmp, "#" + std::to_string(c), v);
}

void FreeRun(TSetRun*& run)
{
    TSetRun* next = run->Next;
    delete run;
    run = next;
}

} // namespace

void SetToRuns(TExprNode*& setSlot, std::string_view label, TSetRun*& list)
{
    list = nullptr;
    TSetRun* last = nullptr;
    for (int i = 0; i < 256; ++i) {
        if (!IsMember(setSlot->Value, i))
            continue;
        if (last != nullptr && last->High + 1 == i) {
            last->High = i;
            continue;
        }
        TSetRun* run = new TSetRun;
        run->Low = run->High = i;
        run->Label = label;
        (last != nullptr ? last->Next : list) = run;
        last = run;
    }
    DisposeExpression(setSlot);
}

void CompileInTest(TExprNode*& slot, std::string_view member, std::string_view nonMember,
                   bool fallThrough)
{
    TOperandText a = member;
    TOperandText b = nonMember;
    if ((slot->Pending & ufNot) != 0) {
        std::swap(a, b);
        fallThrough = !fallThrough;
    }
    TSetRun* run = nullptr;
    SetToRuns(slot->Right, a, run);
    const std::int32_t width = ElementSize(slot->Left->ExprType);
    const std::string cmp = "cmp" + std::string(SizeSuffix(width));
    // A constant left operand is compared from a register.
    const TOperandText v = CompileToRegister(slot->Left, slot->Left->ExprType);
    if (run == nullptr && fallThrough)
        EmitInstruction("bra", b, "");    // nothing is a member of the empty set
    while (run != nullptr) {
        const bool lastBranchOut = fallThrough && run->Next == nullptr;
        // An unsigned value cannot lie below a run from 0: no branch to set up.
        if (run->High <= run->Low + 1 || width != 1 || run->Low != 0)
            CompareWith(cmp, run->Low, v);
        if (run->High == run->Low) {
            EmitInstruction(lastBranchOut ? "bne" : "beq", lastBranchOut ? b : run->Label, "");
        } else if (run->High == run->Low + 1) {
            EmitInstruction("beq", run->Label, "");
            CompareWith(cmp, run->High, v);
            EmitInstruction(lastBranchOut ? "bne" : "beq", lastBranchOut ? b : run->Label, "");
        } else {
            if (width != 1)
                EmitInstruction("blt", b, "");
            else if (run->Low != 0)
                EmitInstruction("bcs", b, "");
            CompareWith(cmp, run->High, v);
            if (lastBranchOut)
                EmitInstruction(width == 1 ? "bhi" : "bgt", b, "");
            else
                EmitInstruction(width == 1 ? "bls" : "ble", run->Label, "");
        }
        FreeRun(run);
    }
    DisposeExpression(slot);
}
