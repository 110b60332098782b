/*
 * Compiles a test program and runs its ".asm" file on h8run. It collects the exit status, output
 * and stderr diagnostics, and on request the linked image, symbol addresses and the program's
 * files. CompileAndRun compiles into a TempFolder, builds h8run's arguments from RunOptions and
 * the CPU set by the innermost live ScopedCpu, and runs the tool through RunSimulator. It reads
 * the results back while the folder still exists. DumpedValues parses the --dump part of the
 * diagnostics, and ExpectProgramValues and ExpectDumpedValues build on it.
 */
#include "run_helper.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "driver.h"
#include "message.h"
#include "simulator_process.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsExecutable(const std::string& path)
{
    // A path must be non-empty, executable and a regular file, so an executable directory is
    // refused.
    return !path.empty() && access(path.c_str(), X_OK) == 0 && fs::is_regular_file(path);
}

// The label of the ".asm" file that an assembler symbol stands for: h8run
// writes \name as _bs_name and a plain NAME as _u_NAME.
std::string AsmLabelOf(const std::string& symbol)
{
    // "_bs_T" gives "\T" and "_u_MAIN" gives "MAIN"; any other symbol gives an empty label, which
    // ReadImage ignores.
    if (symbol.rfind("_bs_", 0) == 0)
        return "\\" + symbol.substr(4);
    if (symbol.rfind("_u_", 0) == 0)
        return symbol.substr(3);
    return {};
}

// The image and the symbol table that --keep left in the folder; the
// image starts at the address of the program's text.
void ReadImage(const std::string& keep, RunOutcome& outcome)
{
    outcome.image = ReadWholeFile(keep + "/prog.bin");
    // nm's stderr is discarded; if popen fails, the image is kept but imageBase and labels stay
    // unset.
    const std::string command = "h8300-hms-nm '" + keep + "/prog.x' 2>/dev/null";
    FILE* nm = popen(command.c_str(), "r");
    if (!nm)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, nm)) {
        char type = 0;
        char name[400];
        unsigned long address = 0;
        // Each line must yield address, type and name; lines that do not give all three are
        // skipped.
        if (std::sscanf(line, "%lx %c %399s", &address, &type, name) != 3)
            continue;
        const std::string symbol = name;
        // The address of .text becomes imageBase, which BytesAt subtracts to find offsets into the
        // image.
        if (symbol == ".text")
            outcome.imageBase = static_cast<std::uint32_t>(address);
        const std::string label = AsmLabelOf(symbol);
        if (!label.empty())
            outcome.labels[label] = static_cast<std::uint32_t>(address);
    }
    pclose(nm);
}

// The CPU of the ScopedCpu in force; nullptr: none, the default 300H.
const char* CurrentCpu = nullptr;

std::string ForCurrentCpu(std::string_view source)
{
    // Without a ScopedCpu, or under "300H", the source is unchanged; otherwise "{$CPU 2000} " is
    // put on the first line itself, so line numbers do not shift.
    if (CurrentCpu == nullptr || std::string_view(CurrentCpu) == "300H")
        return std::string(source);
    return "{$CPU " + std::string(CurrentCpu) + "} " + std::string(source);
}

}  // namespace

// Keeps the value in force so that nested scopes restore it in reverse order.
ScopedCpu::ScopedCpu(const char* cpu) : previous_(CurrentCpu) { CurrentCpu = cpu; }

ScopedCpu::~ScopedCpu() { CurrentCpu = previous_; }

std::string H8RunPath()
{
    const char* fromEnvironment = std::getenv("H8RUN");
    // A non-empty H8RUN decides on its own: when it is not executable the result is empty, with no
    // fallback to the configured tool.
    if (fromEnvironment && *fromEnvironment)
        return IsExecutable(fromEnvironment) ? fromEnvironment : std::string();
#ifdef TARVEL_H8RUN
    return IsExecutable(TARVEL_H8RUN) ? TARVEL_H8RUN : std::string();
#else
    return {};
#endif
}

std::vector<std::string> UnassembledLines(const std::string& diagnostics)
{
    std::vector<std::string> refused;
    std::istringstream lines(diagnostics);
    for (std::string line; std::getline(lines, line);)
        if (line.find("not assembled") != std::string::npos &&
            line.find("EXTERNAL objects are not supported") == std::string::npos)
            refused.push_back(line);
    return refused;
}

RunOutcome CompileAndRun(std::string_view source, const RunOptions& options)
{
    PrepareCompileEnvironment();
    RunOutcome outcome;
    TempFolder folder;
    const std::string pas = folder.Write("test.pas", ForCurrentCpu(source));
    {
        MessageRecorder recorder;
        outcome.compile.finished = CompileFile(pas);
        outcome.compile.messages = recorder.messages();
    }
    outcome.compile.folder = folder.Path();
    outcome.compile.asmWritten = folder.Exists("test.asm");
    outcome.compile.asmText = folder.Read("test.asm");
    // The label "run" is given by the suite's name.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // current_test_info is null outside a running test, and the suite-name check is skipped then.
    if (test) {
        const std::string suite = test->test_suite_name();
        EXPECT_TRUE(suite.size() >= 3 && suite.compare(suite.size() - 3, 3, "Run") == 0)
            << "the test runs a program, so its suite's name must end in \"Run\": " << suite;
    }
    // A failed compilation returns with ran false and status -1.
    if (!outcome.compile.finished)
        return outcome;
    const std::string tool = H8RunPath();
    if (tool.empty()) {
        // A test that already skipped itself gets no extra failure.
        if (!::testing::Test::IsSkipped())
            ADD_FAILURE() << "h8run not found: the program was not run";
        return outcome;
    }
    std::vector<std::string> arguments{"--max-steps", std::to_string(options.maxSteps)};
    if (options.dump)
        arguments.push_back("--dump");
    if (CurrentCpu != nullptr) {
        arguments.push_back("--cpu");
        arguments.push_back(CurrentCpu);
    }
    // The keep folder lies inside the temporary folder and is removed with it.
    const std::string keep = folder.Path() + "keep";
    if (options.keepImage) {
        arguments.push_back("--keep");
        arguments.push_back(keep);
    }
    const std::string files = folder.Path() + "files/";
    if (options.useFiles) {
        fs::create_directories(files);
        // The starting files are written under "files/" before the run, so the program finds them
        // there.
        for (const auto& [name, bytes] : options.files)
            folder.Write("files/" + name, bytes);
        arguments.push_back("--files");
        arguments.push_back(files);
    }
    arguments.push_back(folder.Path() + "test.asm");
    const SimulatorAnswer answer = RunSimulator(tool, arguments, options.input);
    outcome.status = answer.status;
    // Files are read back here because the TempFolder is removed when this function returns.
    if (options.useFiles)
        for (const auto& entry : fs::directory_iterator(files))
            outcome.files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    // A status of -1 stands for a tool that did not run; any other status counts as run.
    outcome.ran = outcome.status != -1;
    outcome.output = answer.output;
    outcome.diagnostics = answer.diagnostics;
    // Every line the compiler writes must assemble, whatever the test checks.
    EXPECT_EQ(UnassembledLines(outcome.diagnostics), std::vector<std::string>{}) << outcome.diagnostics;
    if (options.keepImage)
        ReadImage(keep, outcome);
    return outcome;
}

std::string BytesAt(const RunOutcome& outcome, const std::string& label, std::size_t n)
{
    const auto found = outcome.labels.find(label);
    // A label below imageBase would wrap the unsigned offset, so it gives an empty result like an
    // unknown label.
    if (found == outcome.labels.end() || found->second < outcome.imageBase)
        return {};
    const std::size_t at = found->second - outcome.imageBase;
    // substr clips at the image's end, so fewer than n bytes can come back.
    return at >= outcome.image.size() ? std::string() : outcome.image.substr(at, n);
}

RunOutcome CompileAndDump(std::string_view source)
{
    RunOptions options;
    options.dump = true;
    return CompileAndRun(source, options);
}

std::map<std::string, std::string> DumpedValues(const std::string& diagnostics)
{
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    bool inFrame = false;
    while (start < diagnostics.size()) {
        std::size_t end = diagnostics.find('\n', start);
        if (end == std::string::npos)
            end = diagnostics.size();
        const std::string line = diagnostics.substr(start, end - start);
        start = end + 1;
        // Only lines after the "-- global variables" header count, and every line after it stays
        // in scope to the end of the text.
        if (line.rfind("-- global variables", 0) == 0) {
            inFrame = true;
            continue;
        }
        // The name is the text before the first space. The value starts 11 characters after the
        // position of " h'": with " h'" at 3, it starts at 14. Lines too short for that are
        // skipped.
        const std::size_t address = line.find(" h'");
        if (!inFrame || address == std::string::npos || line.size() < address + 11)
            continue;
        std::string value = line.substr(address + 11);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        // A later line with the same name overwrites the earlier value.
        values[line.substr(0, line.find(' '))] = value;
    }
    return values;
}

void ExpectProgramValues(std::string_view declarations, std::string_view body,
                         std::initializer_list<DumpedValue> expected)
{
    // Stores just before the main program's frame release are dead to the
    // optimizer and dropped; a REAL store (a call) at the very end keeps
    // the checked stores in place.
    const std::string source = "PROGRAM P;\r\n" + std::string(declarations) +
                               "\r\nVAR KEEPSTORES: REAL;\r\nBEGIN\r\n" + std::string(body) +
                               ";\r\nKEEPSTORES := 0.0\r\nEND.\r\n";
    // Skipping or failing here returns from this helper only.
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndDump(source);
    ExpectDumpedValues(run, expected);
    EXPECT_EQ(run.diagnostics.find("not assembled"), std::string::npos) << run.diagnostics;
}

void ExpectDumpedValues(const RunOutcome& run, std::initializer_list<DumpedValue> expected)
{
    // Like the skip above, a failed ASSERT returns from this helper only; the calling test goes
    // on.
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    ASSERT_EQ(run.status, 0) << run.diagnostics << run.compile.asmText;
    const auto values = DumpedValues(run.diagnostics);
    for (const DumpedValue& e : expected) {
        const auto at = values.find(e.name);
        ASSERT_NE(at, values.end()) << e.name << "\n" << run.diagnostics;
        // Values are compared as exact strings, as the dump shows them.
        EXPECT_EQ(at->second, e.value) << e.name << "\n" << run.compile.asmText;
    }
}
