// Register loads, immediates and shifts.

#include "regload.h"

#include "buffer.h"
#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "muldiv.h"
#include "nesting.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "workdef.h"

namespace {

// Does buffered line i change register reg in any form?  A call or trap
// destroys every work register; a line whose destination is reg writes it
// (neg, not, ext and shifts name it alone); an auto-increment or
// pre-decrement operand steps it.  Compares and bit tests only read.
bool LineChangesRegister(int i, std::string_view reg)
{
    const TAsmLine& line = ReadLine(i);
    const std::string_view op = line.Opcode;
    if (IsCallOrTrapOpcode(op))
        return true;
    if (op == "nop" || TextBegins(op, "cmp.") || TextBegins(op, "btst"))
        return false;
    const std::string_view destination = line.Operand2.empty() ? std::string_view(line.Operand1)
                                                               : std::string_view(line.Operand2);
    if (destination == reg)
        return true;
    for (std::string_view operand : {std::string_view(line.Operand1), std::string_view(line.Operand2)}) {
        if (operand.size() == reg.size() + 2 &&
            ((operand[0] == '@' && operand.substr(1, reg.size()) == reg && operand.back() == '+') ||
             (TextBegins(operand, "@-") && operand.substr(2) == reg)))
            return true;
    }
    return false;
}

bool ChangedAfter(int first, std::string_view reg)
{
    for (int j = first + 1; j < Work.LineCount; ++j) {
        if (LineChangesRegister(j, reg))
            return true;
    }
    return false;
}

// A register that still holds a buffered value can be handed out again only
// when no operand of the expression being compiled holds it: the caller may
// overwrite it.
bool FreeForReuse(std::string_view reg)
{
    const int n = PoolIndex(reg);
    return reg.size() == 2 && IsRegisterFree(n);
}

// The register a buffered "mov" already loaded the immediate into and that
// nothing changed since; empty when there is none.
void FindImmediateLoad(std::string_view opcode, std::string_view immediate, TOperandText& reg)
{
    reg.clear();
    if (!Work.PendingLabel.empty())
        return;
    for (int i = Work.LineCount - 1; i >= 1; --i) {
        const TAsmLine& line = ReadLine(i);
        if (line.Opcode == opcode && line.Operand1 == immediate) {
            const std::string_view candidate = line.Operand2;
            if (FreeForReuse(candidate) && !ChangedAfter(i, candidate))
                reg = candidate;
            return;
        }
        if (!line.Label.empty())
            return;
    }
}

// The immediate's value at the size: "#300" is "#44" for a byte.
void ReduceImmediate(int size, std::string_view immediate, TOperandText& reduced)
{
    reduced = immediate;
    std::int64_t value = 0;
    if (immediate.size() < 2 || immediate[1] < '0' || immediate[1] > '9' ||
        !ReadDecimal(immediate.substr(1), value))
        return;
    if (size == 1)
        value &= 0xFF;
    else if (size == 2)
        value &= 0xFFFF;
    reduced = "#";
    reduced += std::to_string(value);
}

// Values of these types are computed by run-time routines.
bool IsRoutineType(const TTypeDesc* type)
{
    return type != nullptr && (type->Kind == tyReal || type->Kind == tyString);
}

} // namespace

TOperandText CompileToRegister(TExprNode*& slot, TTypeDesc* type)
{
    TOperandText text = CompileExpression(slot, type);
    if (text.empty() || text[0] != '#')
        return text;
    const int size = type->Size;
    if (size != 1 && size != 2 && size != 4)
        CompileError(ecNoRegisterSize);
    TOperandText reg;
    LoadImmediateToRegister(size, text, reg);
    return reg;
}

void LoadImmediateToRegister(int size, std::string_view immediate, TOperandText& reg)
{
    FindZeroedRegister(immediate, size, reg);
    if (!reg.empty()) {
        MarkRegisterInUse(reg);
        return;
    }
    TOperandText value;
    ReduceImmediate(size, immediate, value);
    const std::string_view opcode = size == 1 ? "mov.b" : size == 2 ? "mov.w" : "mov.l";
    FindImmediateLoad(opcode, value, reg);
    if (reg.empty()) {
        AllocRegister(reg);
        EmitInstruction(opcode, value, reg);
    }
    MarkRegisterInUse(reg);
}

void FindZeroedRegister(std::string_view immediate, int size, TOperandText& reg)
{
    reg.clear();
    std::int64_t value = 0;
    if (immediate.size() < 2 || immediate[0] != '#' || !ReadDecimal(immediate.substr(1), value) ||
        value != 0 || !Work.PendingLabel.empty())
        return;
    int i = Work.LineCount - 1;
    for (; i >= 1; --i) {
        if (TextBegins(ReadLine(i).Opcode, "xor.") && ReadLine(i).Operand1 == ReadLine(i).Operand2)
            break;
        if (!ReadLine(i).Label.empty())
            return;
    }
    if (i < 1)
        return;
    TAsmLine& clear = Line(i);
    const TOperandText candidate = clear.Operand1;
    if (!FreeForReuse(candidate) || ChangedAfter(i, candidate))
        return;
    // A byte clear leaves the upper bits: it serves only a byte.
    if (clear.Opcode == "xor.b" && size != 1)
        return;
    if (clear.Opcode == "xor.w" && size == 4)
        clear.Opcode = "xor.l";
    reg = candidate;
}

void EmitShiftByConstant(std::string_view opcode, std::string_view reg, std::int64_t count)
{
    // Shifting by the width already gives the final value; a larger or a
    // negative count must not turn into a flood of lines.
    const int width = 8 * AccessSize(opcode);
    if (count < 0 || count > width)
        count = width;
    if (opcode == "shlr.l" && count >= 16 && count <= 23) {
        EmitInstruction("mov.l", reg, "@-sp");
        EmitInstruction("mov.w", "@sp", reg);
        EmitInstruction("adds", "#4", "sp");
        EmitInstruction("extu.l", reg, "");
        count -= 16;
    } else if (opcode == "shlr.l" && count >= 24 && count <= 31) {
        EmitInstruction("mov.l", reg, "@-sp");
        EmitInstruction("mov.b", "@sp", reg);
        EmitInstruction("adds", "#4", "sp");
        EmitInstruction("and.l", "#255", reg);
        count -= 24;
    } else if (opcode == "shlr.w" && count >= 8 && Work.LineCount > 0 && Work.PendingLabel.empty()) {
        // The word was just loaded from memory: load its high byte instead.
        TAsmLine& last = Line(Work.LineCount - 1);
        const std::string_view source = last.Operand1;
        if (last.Opcode == "mov.w" && last.Operand2 == reg && TextBegins(source, "@") &&
            !TextBegins(source, "@-") && source.back() != '+') {
            last.Opcode = "mov.b";
            EmitInstruction("extu.w", reg, "");
            count -= 8;
        }
    }
    if (count == 0)
        return;
    if (Work.CpuIs2000) {
        if (count % 2 != 0)
            EmitInstruction(opcode, "#1", reg);
        for (std::int64_t k = 0; k < count / 2; ++k)
            EmitInstruction(opcode, "#2", reg);
    } else {
        for (std::int64_t k = 0; k < count; ++k)
            EmitInstruction(opcode, "#1", reg);
    }
}

bool TreeHasCall(const TExprNode* tree)
{
    const ExpressionLevel level;
    if (tree == nullptr)
        return false;
    if (tree->IsLeaf != 0) {
        switch (tree->Mode) {
        case omCall:
            return tree->Name == "ORD" ? TreeHasCall(tree->Args) : true;
        case omVariable:
        case omParameter:
        case omSymbol:
            return TreeHasCall(tree->Offset) || TreeHasCall(tree->Indirect);
        case omLabel:
            return TreeHasCall(tree->Offset);
        case omTypeCast:
            return TreeHasCall(tree->Inner);
        default:
            return false;
        }
    }
    // REAL arithmetic and comparisons, concatenation and string compares
    // are run-time routines.
    if (IsRoutineType(tree->ExprType) || (tree->Left != nullptr && IsRoutineType(tree->Left->ExprType)) ||
        (tree->Right != nullptr && IsRoutineType(tree->Right->ExprType)))
        return true;
    switch (tree->Op) {
    case tkStar:
        if (MultiplyCallsRoutine(tree))
            return true;
        break;
    case tkDiv:
    case tkMod:
        return true;
    default:
        break;
    }
    return TreeHasCall(tree->Left) || TreeHasCall(tree->Right);
}
