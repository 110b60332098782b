/*
 * Scans a source text, written to a temporary file, with the compiler's scanner after the same
 * resets a compilation does, and keeps one text per token until the scanner throws tokeninvalid.
 * The error number recorded at that point and the ".asm" file the scan leaves are returned with
 * the tokens. Describe reads the current token from the shared Work state, so it has to run right
 * after each NextToken.
 */
#include "scan_helper.h"

#include <cstdio>
#include <string>

#include "compile_helper.h"
#include "driver.h"
#include "errors.h"
#include "message.h"
#include "predefined.h"
#include "scanner.h"
#include "workdef.h"

namespace {

std::string Describe()
{
    switch (Work.Token) {
    case tkIdentifier: return "id " + Work.TokenName.str();
    case tkInteger: return "int " + std::to_string(Work.TokenInt);
    case tkChar: return std::string("char ") + Work.TokenChar;
    case tkString: {
        std::string text = "str ";
        for (const TStringPiece* piece = Work.TokenString; piece != nullptr; piece = piece->Next)
            text += piece->Text.view();
        return text;
    }
    case tkReal: {
        std::string text = "real";
        // " %02x" needs a blank, two digits and the terminating NUL, so 4 bytes; byte 0x0f appends
        // " 0f".
        char hex[4];
        for (TByte b : Work.TokenReal) {
            std::snprintf(hex, sizeof hex, " %02x", b);
            text += hex;
        }
        return text;
    }
    default: return "tok " + std::to_string(Work.Token);
    }
}

}  // namespace

ScanOutcome ScanText(std::string_view source, bool sourceAsComments)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    const std::string name = folder.Write("scan.pas", source);
    ScanOutcome outcome;
    MessageRecorder recorder;
    try {
        OpenSourceFile(name);
        ResetCompiler();
        InitKeywords();
        DeclarePredefined();
        Work.SourceAsComments = sourceAsComments;
        // The loop has no exit of its own: only the tokeninvalid exception ends it.
        for (;;) {
            NextToken();
            outcome.tokens.push_back(Describe());
        }
    } catch (const tokeninvalid&) {
        outcome.error = ReportedErrorNumber(recorder.messages());
    }
    // Runs once the scan has ended by tokeninvalid and before the ".asm" file is read back.
    ReleaseCompilation();
    outcome.asmText = folder.Read("scan.asm");
    return outcome;
}
