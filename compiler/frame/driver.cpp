/*
 * Runs one compilation, from the source file name to the finished ".asm" file. CompileFile waits
 * the set pause, times the run and calls CompileSourceFile. CompileSourceFile opens the files,
 * resets the compiler's state, picks unit or program by the first token, writes the closing lines
 * and commits the output. A compile error arrives as tokeninvalid after it has been reported, and
 * the call returns false. Any other exception closes the files, discarding the new output, and
 * passes out.
 */
#include "driver.h"

#include <cstdio>
#include <thread>

#include "block.h"
#include "buffer.h"
#include "clock.h"
#include "errors.h"
#include "exprtree.h"
#include "filenames.h"
#include "message.h"
#include "outputfile.h"
#include "predefined.h"
#include "prologue.h"
#include "regpool.h"
#include "scanner.h"
#include "scope.h"
#include "sourcefiles.h"
#include "unit.h"
#include "workdef.h"

namespace {

std::chrono::milliseconds compilePause{200};

// The compiler keeps file names of at most this many characters; a longer
// name is refused rather than cut, since a cut name could name another file.
constexpr size_t MaxFileName = 255;

// After a failure that passes out: the earlier ".asm" file stays as it was.
void CloseAllFiles()
{
    CloseSourceFiles();
    DiscardOutputFile();
}

void CompileUnit()
{
    ParseUnitHeading();
    Work.ScopeLevel = 1;
    Work.ProgramLabel = Work.ProgramName;
    if (Work.Token != tkInterface)
        CompileError(ecInterfaceNeeded);
    // The memory layout set by {$M} in the heading becomes equ lines before the interface; once
    // MemoryLayoutWritten is set, a later {$M} changes nothing.
    if (!Work.HeapText.empty())
        EmitRawLine("\\ram\tequ\t" + Work.HeapText);
    if (!Work.StackText.empty())
        EmitRawLine("\\stack\tequ\t" + Work.StackText);
    if (!Work.PcText.empty()) {
        EmitRawLine("\\rom\tequ\t" + Work.PcText);
        EmitRawLine("\torg\t\\rom");
    }
    Work.MemoryLayoutWritten = true;
    EmitBanner(false);
    NextToken();
    ParseInterfacePart();
    // With a stack set, the unit's work label is made equal to the stack address, after the
    // interface part.
    if (!Work.StackText.empty())
        EmitRawLine(Work.ProgramLabel + ".WORK\tequ\t\\stack");
    ParseImplementationPart();
    if (Work.Token != tkEnd)
        CompileError(ecEndOrSemicolonNeeded);
    // Reads the token after END, which CompileSourceFile then requires to be the period.
    NextToken();
}

void CompileProgram()
{
    ParseProgramHeading();
    NewProgramSymbol(Work.ProgramSymbol, Work.ProgramLabel);
    if (Work.Token == tkUses)
        CompileError(ecUsesNotAllowed);
    CompileBlock(Work.ProgramSymbol);
    FreeSymbolTree(Work.ProgramSymbol);
}

void WriteClosingLines()
{
    if (Work.FirstToken == tkProgram)
        WriteOutputLine("\\eoc\tequ\t($+1)/2*2");
    // A warning count line appears when there were warnings or when {$U+} was given.
    if (Work.WarningCount != 0 || Work.ListUnused)
        WriteOutputLine("; (# Warning) " + std::to_string(Work.WarningCount));
    WriteOutputLine("; (pas lines) " + std::to_string(Work.SourceLineCount));
    // The placeholder lines are taken from both counts, which leaves the difference unchanged:
    // with 120 emitted, 20 removed and 5 placeholders, the line reads "115-15=100".
    WriteOutputLine("; (asm lines) " + std::to_string(Work.EmittedLines - Work.PlaceholderLines) + "-" +
                    std::to_string(Work.RemovedLines - Work.PlaceholderLines) + "=" +
                    std::to_string(Work.EmittedLines - Work.RemovedLines));
    WriteOutputLine("\tend");
}

// The final "." may stand in an include file, which is then still open too.
void CloseFinishedFiles()
{
    CloseSourceFiles();
    if (Work.OutputFile != nullptr && !CommitOutputFile())
        RaiseInOutError("cannot write", Work.OutputPath);
}

void CompileSourceFile(const std::string& fileName)
{
    OpenSourceFile(fileName);
    ResetCompiler();
    Work.InterfaceVarOffset = 0;
    InitKeywords();
    DeclarePredefined();
    ClearModuleNames();
    NextToken();
    Work.FirstToken = Work.Token;
    if (Work.FirstToken == tkUnit)
        CompileUnit();
    else if (Work.FirstToken == tkProgram)
        CompileProgram();
    else
        CompileError(ecProgramNeeded);
    FlushLines();
    CloseScope();
    CloseScope();
    FlushAddressCache();
    if (Work.Token != tkPeriod)
        CompileError(ecPeriodNeeded);
    WriteClosingLines();
    CloseFinishedFiles();
}

}  // namespace

void ReleaseCompilation()
{
    ReleaseOpenScopes();
    FreeAllExprNodes();
}

void SetCompilePause(std::chrono::milliseconds pause)
{
    compilePause = pause;
}

void OpenSourceFile(const std::string& fileName)
{
    // FileDepth stays -1 until the source is pushed, so an error before then reports no source
    // line and closes no source files.
    Work.FileDepth = -1;
    std::string name = fileName;
    // The length is checked before ".pas" is added and again after, since adding it can push the
    // name past the limit.
    if (name.size() > MaxFileName) {
        NameErrorFile(name);
        CompileError(ecInvalidFileName);
    }
    Work.MainFolder = FolderOf(name);
    if (ExtensionStart(name) == std::string::npos)
        name += ".pas";
    const size_t dot = ExtensionStart(name);
    // Any extension other than ".pas", in any case, is refused: "prog.txt" is an invalid file
    // name.
    if (AsciiUpper(name.substr(dot)) != ".PAS" || name.size() > MaxFileName) {
        NameErrorFile(name);
        CompileError(ecInvalidFileName);
    }
    PushSourceFile(name);
    // The ".asm" file lies beside the source: "src/Prog.PAS" gives "src/Prog.asm".
    Work.OutputPath = name.substr(0, dot) + ".asm";
    if (!CreateOutputFile())
        RaiseInOutError("cannot create", Work.OutputPath);
}

bool CompileFile(const std::string& fileName)
{
    // The pause comes before the start time is taken, so it is not counted in the reported time.
    std::this_thread::sleep_for(compilePause);
    Work.StartTime = std::chrono::steady_clock::now();
    try {
        CompileSourceFile(fileName);
    } catch (const tokeninvalid&) {
        ReleaseCompilation();
        return false;
    } catch (...) {
        // Any other failure, an EInOutError among them, discards the new output, so the earlier
        // ".asm" file stays.
        CloseAllFiles();
        ReleaseCompilation();
        throw;
    }
    FreeAllExprNodes();
    Work.EndTime = std::chrono::steady_clock::now();
    Work.EndMessage = "コンパイル終了  " + FormatLongTime(Work.EndTime - Work.StartTime);
    ShowMessageBox(Work.EndMessage, "Pelmar", MessageIcon::Information);
    return true;
}
