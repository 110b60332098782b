// The dispatch of a CASE statement: a chain of compares or a jump table,
// chosen by their estimated sizes.  Label values and their differences are
// worked out in 64 bits.
#include <string>

#include "casestmt.h"
#include "compileexpr.h"
#include "emitter.h"
#include "errors.h"
#include "labels.h"
#include "operands.h"
#include "regload.h"
#include "workdef.h"

namespace {

std::string Immediate(std::int64_t value) { return "#" + std::to_string(value); }

const TTypeDesc* OrdinalBase(const TTypeDesc* type)
{
    while (type && type->Kind == tySubrange && type->BaseType)
        type = type->BaseType;
    return type;
}

// A selector held at 16 bits unsigned whose labels reach past 32767 must be
// compared unsigned; below that the signed tests give the same answers.
bool UnsignedChain(const TCaseStatement& cs, int size, std::int64_t max)
{
    if (size == 1)
        return true;
    const TTypeDesc* base = OrdinalBase(cs.SelectorType);
    return size == 2 && base && base->Kind == tyWord && max > 32767;
}

std::int64_t LastHigh(const TCaseRange* list)
{
    while (list->Next)
        list = list->Next;
    return list->High;
}

// A table entry's label right-aligned in four columns.
std::string EntryText(std::string_view label)
{
    std::string text(label);
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), ' ');
    return text;
}

TOperandText CompileSelector(TCaseStatement& cs, TTypeDesc* type)
{
    const TOperandText v = CompileExpression(cs.Selector, type);
    if (OperandKind(v) == ocImmediate)
        CompileError(ecIntegerVariableNeeded);
    return v;
}

} // namespace

std::int64_t CompareChainCost(const TCaseRange* list, int size)
{
    const std::int64_t c = size == 1 ? 6 : size == 2 ? 8 : 10;
    std::int64_t cost = 0;
    for (; list; list = list->Next)
        cost += list->Low == list->High ? c : 2 * c;
    return cost;
}

void EmitCaseDispatch(TCaseStatement& cs, std::string_view defaultLabel, std::string_view e)
{
    DefineLabel(true, cs.Dispatch);
    const std::int64_t min = cs.Ranges->Low;
    const std::int64_t max = LastHigh(cs.Ranges);
    const int size = cs.SelectorType->Size;
    if (CompareChainCost(cs.Ranges, size) < 4 * (max - min + 1) + 24) {
        const TOperandText v = CompileSelector(cs, cs.SelectorType);
        EmitCaseCompareChain(cs, v, size, defaultLabel);
        if (defaultLabel != e)
            EmitInstruction("bra", defaultLabel, "");
    } else {
        const TOperandText v = CompileSelector(cs, Work.LongintType);
        EmitCaseJumpTable(cs, v, defaultLabel);
    }
}

void EmitCaseCompareChain(TCaseStatement& cs, std::string_view v, int size, std::string_view defaultLabel)
{
    const std::string cmp = std::string("cmp") + (size == 1 ? ".b" : size == 2 ? ".w" : ".l");
    const bool isUnsigned = UnsignedChain(cs, size, LastHigh(cs.Ranges));
    // Every value below the node's low has been dispatched already.
    bool belowDone = false;
    std::int64_t previousHigh = 0;
    while (TCaseRange* r = cs.Ranges) {
        const bool lowRedundant = belowDone && r->Low == previousHigh + 1;
        if (r->Low == r->High) {
            EmitInstruction(cmp, Immediate(r->Low), v);
            EmitInstruction("beq", r->ArmLabel, "");
            belowDone = lowRedundant;
        } else {
            if (!(isUnsigned && r->Low == 0) && !lowRedundant) {
                EmitInstruction(cmp, Immediate(r->Low), v);
                EmitInstruction(isUnsigned ? "bcs" : "blt", defaultLabel, "");
            }
            EmitInstruction(cmp, Immediate(r->High), v);
            EmitInstruction(isUnsigned ? "bls" : "ble", r->ArmLabel, "");
            belowDone = true;
        }
        previousHigh = r->High;
        cs.Ranges = r->Next;
        delete r;
    }
}

void EmitCaseJumpTable(TCaseStatement& cs, std::string_view v, std::string_view defaultLabel)
{
    const std::int64_t min = cs.Ranges->Low;
    const std::int64_t max = LastHigh(cs.Ranges);
    const std::string table = NewLocalLabel();
    EmitInstruction("sub.l", Immediate(min), v);
    EmitInstruction("blt", defaultLabel, "");
    EmitInstruction("cmp.l", Immediate(max - min), v);
    // The selector minus min is not below 0 here, but may exceed the
    // signed range: the upper test is unsigned.
    EmitInstruction("bhi", defaultLabel, "");
    EmitShiftByConstant("shal.l", v, 2);
    AddLabelRef(table);  // counted before the rules see the line that names it
    EmitInstruction("mov.l", "@(" + table + "," + std::string(v) + ")", v);
    EmitInstruction("jmp", "@" + std::string(v), "");
    EmitInstruction("org", "($+1)/2*2", "");
    DefineLabel(true, table);
    EmitCaseTableEntries(cs, defaultLabel);
}

void EmitCaseTableEntries(TCaseStatement& cs, std::string_view defaultLabel)
{
    std::int64_t next = cs.Ranges->Low;
    while (TCaseRange* r = cs.Ranges) {
        for (std::int64_t value = next; value <= r->High; ++value) {
            const std::string_view label = value < r->Low ? defaultLabel : std::string_view(r->ArmLabel);
            const std::string text = EntryText(label);
            if (text[0] != '$')  // an entry that begins with "$" is counted as it is emitted
                AddLabelRef(label);
            EmitInstruction("dl", text, "");
        }
        next = std::int64_t{r->High} + 1;
        cs.Ranges = r->Next;
        delete r;
    }
}
