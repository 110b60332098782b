/*
 * Writes the code around a block's statement part. EmitProcEntry defines the body label from
 * ProcLabel, chooses the frame set-up by routine kind, scope level and state, reserves the locals
 * plus the WITH save slots, resets the WITH base table and sets the state to rsNormal.
 * EmitProcExit writes the matching tear-down. Interrupt procedures restore registers and end with
 * rte. The main program and routines without parameters pop the frame and return with rts.
 * Routines with parameters go through a shared "\exit" stub that also releases the parameters. The
 * "$00" exit label is defined only when something refers to it.
 */
#include "procentry.h"

#include <string>

#include "branches.h"
#include "buffer.h"
#include "emitter.h"
#include "errors.h"
#include "labels.h"
#include "operands.h"
#include "predicates.h"
#include "runtime.h"
#include "workdef.h"

namespace {

constexpr int SaveSlotBytes = 24;       // six 4-byte slots for WITH bases
constexpr std::string_view ExitLabel = "$00";

void Emit(std::string_view opcode, std::string_view operand1 = {}, std::string_view operand2 = {})
{
    EmitInstruction(opcode, operand1, operand2);
}

bool IsWordResult(TTypeKind kind)
{
    return kind == tyChar || kind == tyInteger || kind == tyByte || kind == tyWord || kind == tyEnum;
}

bool IsLongResult(TTypeKind kind)
{
    return kind == tyLongint || kind == tyAddress || kind == tyPointer;
}

// Pushes r0 as the result's place: a word for word kinds and boolean, a long for long kinds. Real
// and string results push nothing here, and any other kind, or no type at all, is an error.
void EmitResultSlot(const TSymbol* function)
{
    const TTypeDesc* result = function->SymType;
    if (!result)
        CompileError(ecResultSlotKind);
    if (IsWordResult(result->Kind) || result->Kind == tyBoolean)
        Emit("mov.w", "r0", "@-sp");
    else if (IsLongResult(result->Kind))
        Emit("mov.l", "r0", "@-sp");
    else if (result->Kind != tyReal && result->Kind != tyString)
        CompileError(ecResultSlotKind);
}

// The main program keeps the caller's \ram+12 and puts its own fp there.
void EmitMainFrame()
{
    Emit("mov.l", MainFrameCell, "r0");
    Emit("mov.l", "r0", "@-sp");
    Emit("mov.l", "fp", "@-sp");
    Emit("mov.l", "sp", "fp");
    Emit("mov.l", "fp", MainFrameCell);
    Emit("mov.l", "fp", "@-sp");
}

// A FORWARD-declared routine (level 2) finds the level-1 frame in \ram+12.
void EmitForwardFrame()
{
    Emit("mov.l", "fp", "@-sp");
    Emit("mov.l", "sp", "fp");
    Emit("mov.l", MainFrameCell, "r0");
    Emit("mov.l", "r0", "@-sp");
    Emit("mov.l", "fp", "@-sp");
}

void EmitInterruptEntry()
{
    // On the 2000 CPU, block stores are used; otherwise r0 to r6 are pushed one at a time.
    // EmitInterruptExit pops them in the reverse order.
    if (Work.CpuIs2000) {
        Emit("stm", "(r0-r3)", "@-sp");
        Emit("stm", "(r4-r6)", "@-sp");
    } else {
        for (int r = 0; r <= 6; ++r)
            Emit("mov.l", "r" + std::to_string(r), "@-sp");
    }
    Emit("mov.l", "sp", "fp");
    Emit("mov.l", MainFrameCell, "r0");
    Emit("mov.l", "r0", "@-sp");
    Emit("mov.l", "fp", "@-sp");
}

// Slot i lies at frameCounter - 8 - 4i; for a frameCounter of -10, the slots are -18, -22, -26 and
// so on.
void LayOutWithBases(std::int32_t frameCounter)
{
    Work.WithBaseCount = 0;
    for (int i = 0; i < MaxWithBases; ++i) {
        Work.WithBases[i].BaseText.clear();
        Work.WithBases[i].SaveSlot = frameCounter - 8 - 4 * i;
    }
    Work.WithBaseSaved = false;
}

void DefineExitLabelIfUsed()
{
    if (LabelRefCount(ExitLabel) != 0)
        DefineLabel(true, ExitLabel);
}

void EmitFramePop()
{
    Emit("mov.l", "fp", "sp");
    Emit("mov.l", "@sp+", "fp");
}

// fp was set just below the saved registers, so moving fp into sp drops the frame cells before the
// registers are restored.
void EmitInterruptExit()
{
    DefineExitLabelIfUsed();
    Emit("mov.l", "fp", "sp");
    if (Work.CpuIs2000) {
        Emit("ldm", "@sp+", "(r4-r6)");
        Emit("ldm", "@sp+", "(r0-r3)");
    } else {
        for (int r = 6; r >= 0; --r)
            Emit("mov.l", "@sp+", "r" + std::to_string(r));
    }
    Emit("rte");
}

// The stub letter of a function's exit by its result kind.
char ResultLetter(const TSymbol* function)
{
    const TTypeDesc* result = function->SymType;
    if (!result)
        CompileError(ecResultExitKind);
    if (IsWordResult(result->Kind))
        return 'w';
    if (result->Kind == tyBoolean)
        return 'b';
    if (IsLongResult(result->Kind))
        return 'l';
    if (result->Kind == tyReal)
        return 'r';
    if (result->Kind == tyString)
        return 's';
    CompileError(ecResultExitKind);
}

// The result lines between the fp pop and the return-address pop.
void EmitResultPop(char letter)
{
    // Real and string results leave nothing to pop into r0.
    if (letter == 'w' || letter == 'b')
        Emit("mov.w", "@sp+", "r0");
    else if (letter == 'l')
        Emit("mov.l", "@sp+", "r0");
}

void EmitFunctionExitWithoutParams(char letter)
{
    EmitFramePop();
    EmitResultPop(letter);
    if (letter == 'b')
        Emit("extu.w", "r0");
    Emit("rts");
}

void EmitFunctionExit(TSymbol* function)
{
    DefineExitLabelIfUsed();
    const char letter = ResultLetter(function);
    // Offset holds the parameter bytes; with none, the exit is written inline instead of through a
    // stub.
    if (function->Offset == 0)
        EmitFunctionExitWithoutParams(letter);
    else
        EmitExitStub(letter, function);
}

void EmitProcedureExit(TSymbol* routine)
{
    DefineExitLabelIfUsed();
    // The main program puts back the cell value it saved at entry.
    if (Work.ScopeLevel == 1) {
        EmitFramePop();
        Emit("mov.l", "@sp+", "r0");
        Emit("mov.l", "r0", MainFrameCell);
        Emit("rts");
    } else if (routine->Offset > 0) {
        EmitExitStub('p', routine);
    } else {
        EmitFramePop();
        Emit("rts");
    }
}

TExitStubKind ExitStubKindOf(char letter)
{
    switch (letter) {
    case 'b': return esBoolean;
    case 'w': return esWord;
    case 'l': return esLong;
    case 'r': return esReal;
    case 's': return esString;
    default: return esProcedure;
    }
}

// The nop lines at the end of the buffer give their labels (a pending "$00"
// among them) to the stub label.
void RetargetTrailingNopLabels(std::string_view stubLabel)
{
    // Walks back from the last line for as long as the lines are nops.
    for (int i = Work.LineCount - 1; i >= 0 && IsNop(i); --i) {
        TAsmLine& line = Line(i);
        if (line.Label.empty())
            continue;
        // The label is copied before it is cleared, so RetargetLabel still has the old name.
        const TOperandText oldLabel = line.Label;
        line.Label.clear();
        RetargetLabel(oldLabel, stubLabel);
    }
}

} // namespace

void ProcLabel(TSymbol* routine, TOperandText& label)
{
    const std::string_view name = routine->Name.view();
    // A name that starts with a backslash is used as the label unchanged.
    if (!name.empty() && name.front() == '\\') {
        label = name;
        return;
    }
    const TRoutineState state = routine->State;
    // Interrupt procedures take the suffix only while their body is pending or forward. Other
    // routines take it unless they are external or interface routines; for example, "sum" with
    // DeclNumber 42 gives "sum.42".
    const bool suffix = routine->Kind == skInterruptProc
                            ? state == rsBodyPending || state == rsForward
                            : !(state == rsExternal || state == rsInterface);
    std::string text(name);
    if (suffix)
        text += "." + std::to_string(routine->DeclNumber);
    // A cut label would no longer match the jump lines that name it in full.
    if (text.size() > TOperandText::Capacity)
        CompileError(ecTextWouldBeCut);
    label = text;
}

void EmitProcEntry(TSymbol* routine, std::int32_t& frameCounter)
{
    TOperandText label;
    ProcLabel(routine, label);
    DefineLabel(true, label);
    const int level = Work.ScopeLevel;
    if (routine->Kind == skInterruptProc) {
        EmitInterruptEntry();
    } else {
        if (routine->Kind == skFunction)
            EmitResultSlot(routine);
        if (level < 2) {
            EmitMainFrame();
        } else if (routine->State == rsForward) {
            EmitForwardFrame();
        } else {
            // The level minus one, kept to 7 bits, is passed in r0 to "\slset"; level 3 passes #2.
            Emit("mov.b", "#" + std::to_string((level - 1) & 127), "r0");
            Emit("bsr", "\\slset");
        }
    }
    // The state is cleared only after the label and the frame set-up, both of which read it.
    routine->State = rsNormal;
    // Division truncates toward zero, so -9 and -10 both give -10, -11 gives -12, and 0 stays 0.
    frameCounter = ((frameCounter - 1) / 2) * 2;
    // For example, a frameCounter of -10 at level 2 gives -(-10 + 8) = 2, and 2 + 24 = 26 bytes
    // are reserved.
    const std::int32_t locals = -(frameCounter + 4 * level);
    EmitStackReserve(locals + SaveSlotBytes);
    LayOutWithBases(frameCounter);
}

void EmitProcExit(TSymbol* routine)
{
    if (routine->Kind == skInterruptProc)
        EmitInterruptExit();
    else if (routine->Kind == skFunction)
        EmitFunctionExit(routine);
    else
        EmitProcedureExit(routine);
    // The buffer's walks stop at the first free slot: none may look used
    // right after the last line.
    Line(Work.LineCount).Opcode.clear();
}

// The label is "\exit" followed by the letter and the parameter bytes; for example, 'w' with 6
// bytes gives "\exitw6".
void EmitExitStub(char letter, TSymbol* routine)
{
    const std::int32_t paramBytes = routine->Offset;
    String32 label = "\\exit";
    label += letter;
    label += std::to_string(paramBytes);
    // Only sizes from 1 to ExitStubSizes have a done flag, indexed by kind and by half the byte
    // count.
    const bool shareable = paramBytes >= 1 && paramBytes <= ExitStubSizes;
    bool* done = shareable ? &Work.ExitStubDone[ExitStubKindOf(letter)][paramBytes / 2] : nullptr;
    if (done && *done) {
        Emit("jmp", label);
        return;
    }
    // Only a program labels the stub and records it as written; otherwise the stub's code is
    // written inline each time.
    if (done && Work.FirstToken == tkProgram) {
        DefineLabel(true, label);
        RetargetTrailingNopLabels(label);
        *done = true;
    }
    EmitFramePop();
    EmitResultPop(letter);
    TOperandText popOpcode;
    PointerMoveOpcode(popOpcode);
    // The return address goes into r1 before the parameters are released, and the jump goes
    // through r1.
    Emit(popOpcode, "@sp+", "r1");
    EmitStackRelease(paramBytes);
    if (letter == 'b')
        Emit("extu.w", "r0");
    Emit("jmp", "@r1");
}
