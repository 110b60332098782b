#pragma once
// Compile errors: the first error is reported and ends the compilation.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// Unwinds from CompileError to CompileFile, the only place that catches it.
class tokeninvalid : public std::exception {
public:
    const char* what() const noexcept override { return "compile error"; }
};

// A source or output file that could not be read, written or closed.  It is
// not a compile error: it passes out of CompileFile to the caller.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EInOutError with the action, the file name and the system's reason
// (taken from errno).
[[noreturn]] void RaiseInOutError(std::string_view action, std::string_view fileName);

// The compile errors, by the message the user sees (1 to 102), and the
// internal checks (the others, all shown as "Need more debug"), named after
// what they found wrong.  CompileError takes only these.
enum TErrorCode : int {
    ecSemicolonNeeded = 1,
    ecColonNeeded = 2,
    ecCommaNeeded = 3,
    ecLeftParenNeeded = 4,
    ecRightParenNeeded = 5,
    ecEqualsNeeded = 6,
    ecAssignNeeded = 7,
    ecLeftBracketNeeded = 8,
    ecRightBracketNeeded = 9,
    ecPeriodNeeded = 10,
    ecDotDotNeeded = 11,
    ecBeginNeeded = 12,
    ecDoNeeded = 13,
    ecEndOrSemicolonNeeded = 14,
    ecOfNeeded = 15,
    ecUntilNeeded = 16,
    ecThenNeeded = 17,
    ecToOrDowntoNeeded = 18,
    ecCaseSelectorNeeded = 19,
    ecBooleanExpressionNeeded = 20,
    ecAbsoluteVariableNeeded = 21,
    ecIntegerConstantNeeded = 22,
    ecIntegerExpressionNeeded = 23,
    ecIntegerVariableNeeded = 24,
    ecIntegerOrRealConstantNeeded = 25,
    ecIntegerOrRealExpressionNeeded = 26,
    ecIntegerOrRealVariableNeeded = 27,
    ecPointerVariableNeeded = 28,
    ecRecordVariableNeeded = 29,
    ecSimpleTypeNeeded = 30,
    ecSimpleExpressionNeeded = 31,
    ecStringConstantNotAllowed = 32,
    ecStringExpressionNeeded = 33,
    ecStringVariableNeeded = 34,
    ecTypedConstNotAllowed = 35,
    ecTypeIdentifierNeeded = 36,
    ecDiffersFromEarlierDeclaration = 37,
    ecUndefinedIdentifier = 41,
    ecUndefinedPointerType = 42,
    ecDuplicateIdentifier = 43,
    ecTypeMismatch = 44,
    ecConstantOutOfRange = 45,
    ecTryCannotNest = 46,
    ecResultTypeUndefined = 48,
    ecStringLengthUndefined = 49,
    ecInvalidVariableReference = 50,
    ecCaseTagsOverlap = 51,
    ecBoundsReversed = 52,
    ecReservedWord = 53,
    ecDivisionByZero = 54,
    ecStringExceedsLine = 55,
    ecInvalidCharacter = 58,
    ecForwardBodyMissing = 59,
    ecForwardCannotNest = 60,
    ecSelfReference = 61,
    ecOddAddress = 62,
    ecVariableOrTypeNameNeeded = 63,
    ecInvalidDirective = 64,
    ecUnsupportedCpu = 65,
    ecInvalidFunctionCall = 66,
    ecLocalVariableNeeded = 67,
    ecRegisterNameNotAllowed = 68,
    ecFieldOrderWrong = 69,
    ecUsesNotAllowed = 70,
    ecImplementationNeeded = 71,
    ecVariableNotAllowed = 72,
    ecInterfaceNeeded = 73,
    ecPcNotDefined = 74,
    ecStackAndHeapNotDefined = 75,
    ecSuperfluousAt = 76,
    ecProgramNeeded = 77,
    ecPointerNotAllowed = 78,
    ecAddressOfLevelOneRoutineOnly = 79,
    ecAddressOfRoutineWithoutParametersOnly = 80,
    ecInvalidPointer = 81,
    ecStackNotDefined = 82,
    ecEndPeriodNotAtFileEnd = 91,
    ecNextofNotAllowedHere = 92,
    ecDataAddressUndefined = 93,
    ecProcedureOnly = 95,
    ecTooManyProcedureLevels = 96,
    ecParametersNotAllowed = 97,
    ecNestingTooDeep = 98,
    ecFileNotFound = 100,
    ecInvalidFileName = 101,
    ecInvalidDoubleByteCharacter = 102,
    ecNeitherCharNorString = 99,
    ecNoLeafLoader = 99,
    ecNoRegisterSize = 99,
    ecNoImmediate = 199,
    ecRegisterAsDesignator = 900,
    ecByteWordResult = 901,
    ecNoComplement = 901,
    ecUnaryCombination = 902,
    ecFoldInteger = 904,
    ecFoldBoolean = 906,
    ecBooleanWithConst = 907,
    ecFoldReal = 908,
    ecCompareInteger = 909,
    ecByteRange = 910,
    ecCompareReal = 911,
    ecCompareString = 912,
    ecInvertOperator = 913,
    ecResultKind = 917,
    ecResultSlotKind = 918,
    ecResultExitKind = 919,
    ecNoRealCompare = 923,
    ecNoBranchMnemonic = 924,
    ecBooleanByteOp = 925,
    ecBooleanLeafMode = 926,
    ecNoIntegerOperator = 927,
    ecNoRealOperator = 928,
    ecNoConversion = 929,
    ecUnfinishedLeaf = 932,
    ecCannotDisplace = 933,
    ecMarkerGone = 934,
    ecNotADesignator = 937,
    ecNoFold = 940,
    ecTextWouldBeCut = 950,
    ecPlaceholderGone = 951,
    ecBufferFullOnInsert = 952,
    ecLineOutsideBuffer = 953,
    ecLeafWithoutType = 990,
    ecNoRelation = 990,
    ecBooleanTypeCast = 997,
    ecLengthTypeCast = 997,
    ecStringAssignTypeCast = 997,
    ecStringTypeCast = 997,
    ecTestTypeCast = 997,
    ecBothConstant = 999,
    ecEntryNamesNoArm = 999,
    ecNoWithBase = 999,
    ecPostIncrementMove = 999,
};

// Reports error n in the ".asm" file and a message box, then raises tokeninvalid.
[[noreturn]] void CompileError(TErrorCode n);
// The same, with the text appended to the message (" ( name )").
[[noreturn]] void CompileErrorWithName(TErrorCode n, std::string_view text);

// The message of error n as CP932 bytes; "Need more debug" for every number
// without a message of its own.
std::string_view ErrorMessage(int n);

// The empty line, the source line and the caret under its column.
void WriteErrorPosition(int column, std::string_view line);
// CompileError's last step: the error line closes the ".asm" file, the
// error is shown, and tokeninvalid is raised.
[[noreturn]] void RaiseCompileError(TErrorCode n);

// The file that the next error is about: the main file named to the compiler
// (errors 100 and 101 before it is open) or the include file that was looked
// for (error 100), with the system's reason when the file is there but
// cannot be read.
void NameErrorFile(const std::string& name, const std::string& reason = {});

// A compile error as it is shown to a person.
struct TErrorReport {
    std::string Text;               // "Error:41  " and the message: CP932
    std::string FileName;           // where it stands, or the main file it is about
    std::int32_t LineNumber = 0;    // 0: no line of a source file was read
    int Column = 0;                 // from 1, in the line as the file has it
    std::string SourceLine;         // as the ".asm" report shows it: the source's bytes
    bool Utf8Source = false;        // SourceLine is UTF-8, not CP932
    int CaretColumn = 0;            // blanks before the caret under SourceLine
    std::string LookedFor;          // error 100 of an include file: the file looked for
    std::string Reason;             // error 100 of a file that is there: why it cannot be read
};

using TErrorDisplay = void (*)(const TErrorReport& report);

// How errors are shown: by default the message box "Koldan" with the text.
void SetErrorDisplay(TErrorDisplay display);

// The console's form of a report, on standard error:
// "FILE:LINE:COL: Error:41  ..." (or "FILE: Error:..." without a line), then
// the source line and a caret under the column.  UTF-8.
std::string ConsoleErrorText(const TErrorReport& report);
void PrintErrorReport(const TErrorReport& report);

