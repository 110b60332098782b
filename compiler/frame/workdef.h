#pragma once
// The work variables: all state of one compilation, in one struct that
// ResetCompiler and the other start-up routines set up again before every
// compilation.  Every part of the compiler reads and writes them directly.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "rewrites.h"
#include "typedef.h"

constexpr int MaxSourceFiles = 8;       // the main file and 7 nested includes
constexpr int MaxScopeLevels = 32;
constexpr int CondStackSize = 16;
constexpr int MaxWithScopes = 16;
constexpr int MaxWithBases = 6;
constexpr int BufferCapacity = 4096;    // lines; one more slot is the sentinel

constexpr int WorkRegisters = 6;        // r0..r5
constexpr int ExitStubSizes = 256;
// Result kinds of the shared exit stubs, by their label letter.
enum TExitStubKind { esProcedure, esBoolean, esWord, esLong, esReal, esString, ExitStubKinds };

// The rewrite switches of one compilation (switches.h).
struct TRewriteSwitches {
    std::array<bool, RewriteCount> Off{};
    bool CheckWindowRuns = false;
    bool Counting = false;          // a limit or the trace needs the firings counted
    bool Trace = false;
    std::int64_t Limit = -1;        // firings let through; -1 for no limit
    std::int64_t Fired = 0;
};

struct TWorkVars {
    // Source and output
    std::array<TSourceFile, MaxSourceFiles> SourceFiles;
    int FileDepth = -1;
    std::FILE* OutputFile = nullptr;  // writes the temporary file (outputfile.h)
    std::string OutputPath;
    std::string OutputTemporary;  // the temporary file's name; empty when none
    std::int32_t SourceLineCount = 0;
    bool IncludePending = false;
    bool AsmIncludePending = false;
    String255 DirectiveFileName;       // upper case
    std::string DirectiveNameAsWritten; // the same name as written: files match it exactly first
    String255 MainFolder;

    // Scanner
    std::array<String28, LastKeywordToken + 1> KeywordTable;    // 31..72 used
    std::array<TByte, 16> KeywordFirst{};                       // 2..15 used
    char CurChar = ' ';
    TToken Token = tkNone;
    char TokenChar = 0;
    TStringPiece* TokenString = nullptr;
    String28 TokenName;
    std::int32_t TokenInt = 0;
    TReal48 TokenReal{};
    int TokenColumn = 0;
    bool InStringLiteral = false;
    bool AllowRegisterNames = false;

    // Switches and conditional compilation
    bool SourceAsComments = true;
    bool SwitchV = true;
    bool SwitchI = false;
    bool ListUnused = false;
    bool CpuIs300H = true;
    bool CpuIs300L = false;
    bool CpuIs2000 = false;
    std::array<bool, CondStackSize> CondStack{};
    int CondCount = 0;

    // Symbols and scopes
    std::array<TSymbol*, MaxScopeLevels> SymbolTrees{};
    std::array<TTypeDesc*, MaxScopeLevels> TypeLists{};
    int ScopeLevel = 0;
    TTypeDesc* CharType = nullptr;
    TTypeDesc* ByteType = nullptr;
    TTypeDesc* IntegerType = nullptr;
    TTypeDesc* WordType = nullptr;
    TTypeDesc* AddressType = nullptr;
    TTypeDesc* LongintType = nullptr;
    TTypeDesc* RealType = nullptr;
    TTypeDesc* BooleanType = nullptr;
    TTypeDesc* PointerType = nullptr;
    TTypeDesc* StringType = nullptr;
    TTypeDesc* String12Type = nullptr;
    TTypeDesc* RegistersType = nullptr;
    TTypeDesc* TextType = nullptr;
    TTypeDesc* ChdevpType = nullptr;
    TTypeDesc* SearchRecType = nullptr;
    TTypeDesc* ByteArrayType = nullptr;
    TTypeDesc* WordParamType = nullptr;
    std::array<TSymbol*, MaxWithScopes> WithScopes{};
    int WithCount = 0;

    // How deeply statements, type denoters and expression levels nest right
    // now (see NestingGuard)
    int StatementDepth = 0;
    int TypeDenoterDepth = 0;
    int ExpressionDepth = 0;
    std::uintptr_t StackFloor = 0;  // see StackRoomLeft

    // Program or unit being compiled
    TToken FirstToken = tkNone;
    TSymbol* ProgramSymbol = nullptr;
    std::array<TSymbol*, MaxScopeLevels> OpenRoutines{};  // the routine whose block is open at each level
    String28 ProgramLabel;
    String28 ProgramName;
    std::int32_t InterfaceVarOffset = 0;
    // The equ lines written for the declaration being parsed, so that
    // EXTERNAL can take them back; none are written when EXTERNAL is seen
    // to follow.
    int EquLinesWritten = 0;
    bool EquLinesHeld = false;
    // Set while the levels left open by a failed compilation are freed: the
    // routine-body check must not raise a second error then.
    bool ReleasingAfterError = false;
    String28 HeapText;
    String28 StackText;
    String28 PcText;
    bool MemoryLayoutWritten = false;  // the start-up lines used the {$M} values
    String32 StackEquLine;
    String32 RamEquLine;

    // Code buffer and code generation
    std::array<TAsmLine, BufferCapacity + 1> InstrBuffer;    // a ring: line 0 is slot BufferBase
    int LineCount = 0;
    int BufferBase = 0;             // the slot of line 0; a spill moves it on instead of the lines
    // What the window rules need to look at again (see RunPeepholeRules):
    // the lowest line that may have changed since they last found nothing
    // to do, and the highest and lowest lines read while they try one line.
    int ChangedFrom = 0;
    int NopsFrom = 0;               // no line below it is a nop: RemoveNops starts there
    int ReadUpTo = -1;
    int ReadDownTo = 0;
    TRewriteSwitches Rewrites;
    String32 PendingLabel;
    int LabelCounter = 2;
    std::vector<int> LabelRefs;     // reference counts of local labels; grows as labels are made
    // By label number: 1 + the newest address-cache serial when the label
    // was first jumped to; 0 while nothing has jumped to it.
    std::vector<std::uint64_t> LabelCacheSerials;
    TSpilledLines Spilled;          // reset with the labels
    bool OddAddress = false;
    bool CallEmitted = false;
    TZeroTest ZeroTest;             // see DropRedundantCompare
    std::array<TAddrCacheEntry, WorkRegisters> AddrRegCache;
    std::uint64_t AddrCacheSerial = 0;  // the serial number of the newest cache entry
    std::array<TRegSlot, WorkRegisters> RegPool;
    TTypeDesc* CurrentTarget = nullptr;  // target type of the innermost CompileExpression
    std::array<TWithBase, MaxWithBases> WithBases;
    int WithBaseCount = 0;
    bool WithBaseSaved = false;
    // [kind][parameter bytes / 2]: the stub was written in this compilation
    std::array<std::array<bool, ExitStubSizes>, ExitStubKinds> ExitStubDone{};

    // Statistics, timing and messages
    int WarningCount = 0;
    int EmittedLines = 0;
    int RemovedLines = 0;
    int PlaceholderLines = 0;
    std::chrono::steady_clock::time_point StartTime;
    std::chrono::steady_clock::time_point EndTime;
    std::string EndMessage;
    std::string ErrorDetail;
};

extern TWorkVars Work;

// Resets the state of a compilation; called by CompileFile once the source
// and output files are open.
void ResetCompiler();
void SetDefaultSwitches();
