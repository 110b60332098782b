#pragma once
// Shared test support for the compiler: source texts written to a fresh
// temporary folder and compiled with CompileFile, messages recorded,
// SOURCE_DATE_EPOCH fixed and the pause before a compilation removed.

#include <string>
#include <string_view>
#include <vector>

#include "message.h"

// The moment the compilations of the tests are stamped with:
// 2014-08-26 00:00:00 UTC.
constexpr const char* FixedSourceDateEpoch = "1409011200";

// A fresh temporary folder, removed with all its contents at the end.  Its
// name has only letters and digits, so that sources can name it in {$I}.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing "/".
    const std::string& Path() const { return path_; }
    // Writes the bytes to the file (name relative to the folder; sub-folders
    // are made) and returns its full name.
    std::string Write(const std::string& name, std::string_view bytes) const;
    bool Exists(const std::string& name) const;
    // The file's bytes; empty when it does not exist.
    std::string Read(const std::string& name) const;

private:
    std::string path_;
};

// One source file of a compilation: a name relative to the temporary folder
// (it may hold sub-folders, "inc/x.pas") and its bytes.
struct SourceText {
    std::string name;
    std::string text;
};

struct CompileOutcome {
    bool finished = false;              // CompileFile's result: no error
    bool asmWritten = false;            // the ".asm" file exists
    std::string asmText;                // its bytes
    std::vector<RecordedMessage> messages;
    std::string folder;                 // the temporary folder (already removed)
};

// Compiles the text as "test.pas".
CompileOutcome CompileSource(std::string_view source);
// Writes every file, then compiles the first one.
CompileOutcome CompileSources(const std::vector<SourceText>& files);

// The number after the first "Error:" in a text (a report or a message);
// `none` when the text holds no report.
int ErrorNumberIn(std::string_view text, int none = 0);
// The number of the first recorded message that reports a compile error;
// `none` when no message does.
int ReportedErrorNumber(const std::vector<RecordedMessage>& messages, int none = -1);

// The bytes of a file in tests/compiler/fixtures.
std::string ReadFixture(const std::string& name);

// Sets SOURCE_DATE_EPOCH, a temporary XDG_CONFIG_HOME and no pause; the test
// helpers call it, tests that call CompileFile themselves call it first.
void PrepareCompileEnvironment();
