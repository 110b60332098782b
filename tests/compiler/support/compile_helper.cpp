/*
 * Sets up and runs test compilations. CompileSources prepares the environment, writes every source
 * into a fresh TempFolder and runs CompileFile on the first one while a MessageRecorder collects
 * messages. It then reads back the ".asm" file named after that first source before the folder is
 * removed at the end of the call. PrepareCompileEnvironment keeps one configuration folder in a
 * function-local static, so all compilations of the process share one XDG_CONFIG_HOME.
 * ErrorNumberIn and ReportedErrorNumber pull an error number out of a report text or the recorded
 * messages.
 */
#include "compile_helper.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "driver.h"

namespace fs = std::filesystem;

namespace {

std::string FreshFolderName()
{
    // Seeded once and shared by every call, so successive folders draw different numbers.
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path candidate = base / ("tarvel" + std::to_string(random() % 1000000000));
        // create_directory returns false when the name already exists, so the loop draws again
        // until it makes a new folder; "tarvel" plus decimal digits keeps the name to letters and
        // digits.
        if (fs::create_directory(candidate))
            return candidate.string() + "/";
    }
}

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the result is an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TempFolder::TempFolder() : path_(FreshFolderName()) {}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, std::string_view bytes) const
{
    const fs::path full = fs::path(path_) / name;
    // Makes the sub-folders of names such as "inc/x.pas" before the file is opened.
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full.string();
}

bool TempFolder::Exists(const std::string& name) const
{
    return fs::exists(fs::path(path_) / name);
}

std::string TempFolder::Read(const std::string& name) const
{
    return ReadWholeFile(fs::path(path_) / name);
}

void PrepareCompileEnvironment()
{
    // Static, so the folder is made on the first call and lives until the process ends.
    static const TempFolder configFolder;
    setenv("SOURCE_DATE_EPOCH", FixedSourceDateEpoch, 1);
    setenv("XDG_CONFIG_HOME", configFolder.Path().c_str(), 1);
    SetCompilePause(std::chrono::milliseconds(0));
}

CompileOutcome CompileSource(std::string_view source)
{
    return CompileSources({{"test.pas", std::string(source)}});
}

CompileOutcome CompileSources(const std::vector<SourceText>& files)
{
    if (files.empty())
        throw std::invalid_argument("CompileSources needs a file to compile");
    PrepareCompileEnvironment();
    TempFolder folder;
    for (const SourceText& file : files)
        folder.Write(file.name, file.text);
    CompileOutcome outcome;
    outcome.folder = folder.Path();
    MessageRecorder recorder;
    // Path() ends in "/", so appending the name gives the full file name.
    outcome.finished = CompileFile(folder.Path() + files.front().name);
    outcome.messages = recorder.messages();
    std::string asmName = files.front().name;
    const size_t dot = asmName.find_last_of('.');
    // "inc/x.pas" becomes "inc/x.asm"; a name without a dot, "prog", becomes "prog.asm".
    asmName = (dot == std::string::npos ? asmName : asmName.substr(0, dot)) + ".asm";
    outcome.asmWritten = folder.Exists(asmName);
    // Read gives an empty string when no ".asm" file was written.
    outcome.asmText = folder.Read(asmName);
    return outcome;
}

std::string ReadFixture(const std::string& name)
{
    return ReadWholeFile(fs::path(TARVEL_FIXTURES) / name);
}

int ErrorNumberIn(std::string_view text, int none)
{
    const size_t at = text.find("Error:");
    // The +6 skips the six characters of "Error:", and stoi skips leading blanks: "Error: 12 here"
    // gives 12.
    return at == std::string_view::npos ? none : std::stoi(std::string(text.substr(at + 6)));
}

int ReportedErrorNumber(const std::vector<RecordedMessage>& messages, int none)
{
    // Only the first message holding "Error:" is looked at; later ones are ignored.
    for (const RecordedMessage& message : messages)
        if (message.text.find("Error:") != std::string::npos)
            return ErrorNumberIn(message.text);
    return none;
}
