#include "workdef.h"

#include "buffer.h"
#include "rawlines.h"
#include "directives.h"
#include "labels.h"
#include "nesting.h"
#include "regpool.h"
#include "scanner.h"
#include "switches.h"
#include "window.h"

// Initialised when the program is loaded, not by code at start-up: the
// buffer alone is some hundred kilobytes that a start-up routine would clear.
// g++ proves it (constinit); clang with Debian 12's standard library cannot
// build the std::string members at compile time, so in its builds (the
// fuzzing build) the work variables are set up at start-up.
#if defined(__clang__)
TWorkVars Work;
#else
constinit TWorkVars Work;
#endif

void SetDefaultSwitches()
{
    Work.CpuIs300H = true;
    Work.CpuIs300L = false;
    Work.CpuIs2000 = false;
    Work.SourceAsComments = true;
    Work.SwitchV = true;
    Work.SwitchI = false;
    Work.ListUnused = false;
    Work.WarningCount = 0;
}

namespace {

// A slot as an empty line leaves it: no text, no raw lines.  The bytes past
// a text's length are never read, so they need not be cleared.
bool IsEmptySlot(const TAsmLine& line)
{
    return line.Label.empty() && line.Opcode.empty() && line.Operand1.empty() && line.Operand2.empty() &&
           line.Opcode.Facts == 0 && line.RawLines == nullptr;
}

// What a compilation that ended in an error may leave set: the next one
// starts as a fresh process would.
void ResetStateLeftByAFailure()
{
    Work.IncludePending = false;
    Work.AsmIncludePending = false;
    Work.TokenString = nullptr;
    Work.OpenRoutines.fill(nullptr);
    Work.ProgramSymbol = nullptr;
    Work.EquLinesWritten = 0;
    Work.EquLinesHeld = false;
    Work.ReleasingAfterError = false;
    Work.StackEquLine.clear();
    Work.RamEquLine.clear();
    Work.ReadUpTo = -1;
    Work.ReadDownTo = 0;
    Work.CallEmitted = false;
    Work.ZeroTest = TZeroTest{};
    ClearRegisterPool();
    Work.WithBases.fill(TWithBase{});
    Work.WithBaseSaved = false;
}

} // namespace

void ResetCompiler()
{
    Work.AllowRegisterNames = false;
    Work.ErrorDetail.clear();
    InitCondStack();
    Work.ProgramLabel.clear();
    ResetLabels();
    ClearAddressCache();
    Work.PcText.clear();
    Work.HeapText.clear();
    Work.StackText.clear();
    Work.MemoryLayoutWritten = false;
    Work.OddAddress = false;
    // A failed compilation leaves its lines, and the raw lines they carry.
    // Only slots that hold something are cleared: copying an empty line into
    // each of the thousands of slots cost more than the reads that find
    // nearly all of them empty already.
    for (TAsmLine& line : Work.InstrBuffer)
        if (!IsEmptySlot(line)) {
            FreeRawLines(line.RawLines);
            line = TAsmLine{};
        }
    Work.LineCount = 0;
    Work.BufferBase = 0;
    Work.ChangedFrom = 0;
    Work.NopsFrom = 0;
    ReadRewriteSwitches();
    ResetWindowDriver();
    SetDefaultSwitches();
    InitScanner();
    Work.EmittedLines = 0;
    Work.RemovedLines = 0;
    Work.PlaceholderLines = 0;
    Work.WithCount = 0;
    Work.WithBaseCount = 0;
    Work.CurrentTarget = nullptr;
    Work.StackFloor = StackFloorOfThisThread();
    for (auto& table : Work.ExitStubDone)
        table.fill(false);
    ResetStateLeftByAFailure();
}
