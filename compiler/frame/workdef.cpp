#include "workdef.h"

#include "directives.h"
#include "labels.h"
#include "regpool.h"
#include "scanner.h"
#include "switches.h"
#include "window.h"

// Initialised when the program is loaded, not by code at start-up: the
// buffer alone is some hundred kilobytes that a start-up routine would clear.
constinit TWorkVars Work;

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
    for (TAsmLine& line : Work.InstrBuffer)
        line.Opcode.clear();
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
    for (auto& table : Work.ExitStubDone)
        table.fill(false);
}
