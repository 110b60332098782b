// The three programs as a user starts them: the usage for a wrong command
// line, the console face without a display (which must not load a single Qt
// library), and the window module loaded when a display is there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Scratch {
public:
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "h8faces-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Scratch() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return (path_ / name).string();
    }

private:
    fs::path path_;
};

// A started program: its output goes to files in the scratch folder, and the
// dynamic loader writes what it loads to ld.PID.
class Program {
public:
    Program(const Scratch& scratch, const std::string& program, const std::vector<std::string>& parameters,
            const std::string& display)
        : scratch_(scratch)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("LD_DEBUG", 0) != 0)
                env.push_back(entry);
        }
        if (!display.empty()) {
            env.push_back("DISPLAY=" + display);
            env.push_back("QT_QPA_PLATFORM=offscreen");
        }
        env.push_back("XDG_CONFIG_HOME=" + (scratch.path() / "config").string());
        env.push_back("LD_DEBUG=libs");
        env.push_back("LD_DEBUG_OUTPUT=" + (scratch.path() / "ld").string());

        std::vector<std::string> args{program};
        args.insert(args.end(), parameters.begin(), parameters.end());
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string out = (scratch.path() / "out.txt").string();
        const std::string err = (scratch.path() / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() { Stop(); }

    // Waits for the program's end; its exit status, -1 when it did not exit.
    int Wait()
    {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    bool Started() const { return pid_ > 0; }

    std::string Out() const { return ReadFile(scratch_.path() / "out.txt"); }
    std::string Err() const { return ReadFile(scratch_.path() / "err.txt"); }
    // What the dynamic loader wrote: every library the process loaded.
    std::string Loads() const
    {
        std::string text;
        for (const auto& entry : fs::directory_iterator(scratch_.path()))
            if (entry.path().filename().string().rfind("ld.", 0) == 0)
                text += ReadFile(entry.path());
        return text;
    }

private:
    const Scratch& scratch_;
    pid_t pid_ = -1;
};

struct UsageCase {
    const char* name;
    const char* program;
    std::vector<std::string> parameters;
    const char* display;
    int status;
    std::string out;
    std::string err;
};

class Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Usage, IsPrintedWithItsExitStatus)
{
    const UsageCase& c = GetParam();
    Scratch scratch;
    Program program(scratch, c.program, c.parameters, c.display);
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.Wait(), c.status);
    EXPECT_EQ(program.Out(), c.out);
    EXPECT_EQ(program.Err(), c.err);
}

const char* const TarvelUsage = "usage: tarvel [--console] FILE.pas\n";
const char* const WendlowUsage = "usage: wendlow [--console] FILE.hex\n";
const char* const TalbrookUsage = "usage: talbrook [--console] FILE\n";

// The options of every program, after its usage and purpose lines.
const std::string OptionsHelp =
    "With a display the window opens; without one, or with --console, the work\n"
    "is done on the console.\n"
    "  -c, --console   work on the console even when a display is there\n"
    "  -V, --version   print the version and exit\n"
    "  -h, --help      print this help and exit\n"
    "Exit status: 0 done, 1 failed, 2 wrong command line.\n";

const std::string TarvelHelp = std::string(TarvelUsage) +
                               "Compiles FILE.pas (with its include files) into FILE.asm beside it.\n" + OptionsHelp;
const std::string WendlowHelp =
    std::string(WendlowUsage) +
    "Converts the Intel HEX file FILE.hex into the Motorola S-record file FILE.mot beside it.\n" + OptionsHelp;
const std::string TalbrookHelp =
    std::string(TalbrookUsage) +
    "Sends the lines of FILE (Intel HEX or S-records) over the serial port of talbrook.ini.\n" + OptionsHelp;

const std::string WendlowRefusesVerbose = "wendlow: unknown option '--verbose'\n" + std::string(WendlowUsage);
const std::string TarvelRefusesV = "tarvel: unknown option '-v'\n" + std::string(TarvelUsage);
const std::string TalbrookRefusesX = "talbrook: unknown option '-x'\n" + std::string(TalbrookUsage);

INSTANTIATE_TEST_SUITE_P(
    Programs, Usage,
    ::testing::Values(
        UsageCase{"TarvelWithoutFile", TARVEL_PROGRAM, {}, "", 2, "", TarvelUsage},
        UsageCase{"WendlowWithoutFile", WENDLOW_PROGRAM, {}, "", 2, "", WendlowUsage},
        UsageCase{"TalbrookWithoutFile", TALBROOK_PROGRAM, {}, "", 2, "", TalbrookUsage},
        UsageCase{"TarvelHelp", TARVEL_PROGRAM, {"--help"}, "", 0, TarvelHelp, ""},
        UsageCase{"WendlowShortHelp", WENDLOW_PROGRAM, {"-h"}, "", 0, WendlowHelp, ""},
        // Help wins over a display: no window opens for it.
        UsageCase{"TalbrookHelpWithDisplay", TALBROOK_PROGRAM, {"x.mot", "-h"}, ":h8-none", 0, TalbrookHelp, ""},
        // A second file is not silently left out.
        UsageCase{"WendlowTwoFiles", WENDLOW_PROGRAM, {"a.hex", "b.hex"}, "", 2, "", WendlowUsage},
        UsageCase{"TarvelTwoFilesWithDisplay", TARVEL_PROGRAM, {"a.pas", "b.pas"}, ":h8-none", 2, "", TarvelUsage},
        // The console face needs a file, display or not.
        UsageCase{"TarvelConsoleWithoutFile", TARVEL_PROGRAM, {"--console"}, ":h8-none", 2, "", TarvelUsage},
        // The about box's three texts, not a file named "--version".
        UsageCase{"TarvelVersion",
                  TARVEL_PROGRAM,
                  {"--version"},
                  ":h8-none",
                  0,
                  "Tarvel, Ver 8.11  by Ostrand, Aug.26 2014\n",
                  ""},
        UsageCase{
            "WendlowVersion", WENDLOW_PROGRAM, {"-V"}, "", 0, "Wendlow, Version 1.3  by Ostrand, Jan 4 2014\n", ""},
        UsageCase{"TalbrookVersion",
                  TALBROOK_PROGRAM,
                  {"--version", "x.mot"},
                  "",
                  0,
                  "AUX 送信   by Ostrand, Version\u30001.2a, May 21 2008\n",
                  ""}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// An unknown option, long or short, is named before the usage.
INSTANTIATE_TEST_SUITE_P(
    UnknownOptions, Usage,
    ::testing::Values(
        UsageCase{"Wendlow", WENDLOW_PROGRAM, {"--verbose", "a.hex"}, "", 2, "", WendlowRefusesVerbose},
        UsageCase{"TarvelShort", TARVEL_PROGRAM, {"-v", "a.pas"}, "", 2, "", TarvelRefusesV},
        UsageCase{"TalbrookShortWithDisplay", TALBROOK_PROGRAM, {"-x", "-y"}, ":h8-none", 2, "", TalbrookRefusesX}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// Which face a command line asks for, with and without a display.
TEST(ChooseFace, FollowsTheParametersAndTheDisplay)
{
    struct {
        std::vector<std::string> parameters;
        bool display;
        TFace face;
    } cases[] = {
        {{}, false, TFace::Usage},
        {{}, true, TFace::Window},  // the window opens without a file, as ever
        {{"a.pas"}, false, TFace::Console},
        {{"a.pas"}, true, TFace::Window},
        {{"a.pas", "b.pas"}, false, TFace::Usage},
        {{"a.pas", "b.pas"}, true, TFace::Usage},
        {{"-h"}, false, TFace::Help},
        {{"--help"}, true, TFace::Help},
        {{"a.pas", "--help", "c"}, false, TFace::Help},
        {{"-x"}, false, TFace::Usage},  // an option the programs do not have
        {{"a.pas", "-v"}, true, TFace::Usage},
        {{"-"}, false, TFace::Console},  // "-" alone is a file name
        {{"--console", "a.pas"}, true, TFace::Console},
        {{"a.pas", "-c"}, true, TFace::Console},
        {{"-c"}, true, TFace::Usage},
        {{"-V"}, true, TFace::Version},
        {{"--version", "-h"}, false, TFace::Help},
        {{"--", "-c"}, true, TFace::Window},  // "--" ends the options: "-c" is the file
        {{"--", "-c"}, false, TFace::Console},
        {{"--", "-x"}, false, TFace::Console},
        {{"--nonsense", "a.pas"}, false, TFace::Usage},
    };
    for (auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("prog")};
        for (std::string& p : c.parameters)
            argv.push_back(p.data());
        argv.push_back(nullptr);
        EXPECT_EQ(ChooseFace(static_cast<int>(argv.size() - 1), argv.data(), c.display), c.face)
            << c.parameters.size() << " parameters, display " << c.display;
    }
}

// The file each program's console face works on: the compiler's and the
// converter's succeed, the sender's fails at once for want of a port.
struct FaceCase {
    const char* name;
    const char* program;
    const char* file;
    const char* bytes;
    const char* product;   // a file the window face leaves behind, or empty
};

const FaceCase Faces[] = {
    {"Tarvel", TARVEL_PROGRAM, "prog.pas", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n", "prog.asm"},
    {"Wendlow", WENDLOW_PROGRAM, "prog.hex", ":00000001FF\r\n", "prog.mot"},
    {"Talbrook", TALBROOK_PROGRAM, "prog.mot", "S9030000FC\r\n", ""},
};

class Face : public ::testing::TestWithParam<FaceCase> {};

TEST_P(Face, ConsoleLoadsNoQtLibrary)
{
    Scratch scratch;
    const std::string file = scratch.Write(GetParam().file, GetParam().bytes);
    Program program(scratch, GetParam().program, {file}, "");
    ASSERT_TRUE(program.Started());
    program.Wait();
    const std::string loads = program.Loads();
    // The loader's record holds the C library: it was written at all.
    EXPECT_NE(loads.find("libc.so"), std::string::npos);
    EXPECT_EQ(loads.find("libQt"), std::string::npos) << loads;
    EXPECT_EQ(loads.find("-window.so"), std::string::npos);
}

// A console run, of a file that is there or of a missing one, leaves the
// window's last folder in the program's INI file as it was.
TEST_P(Face, ConsoleLeavesTheIniFileAlone)
{
    Scratch scratch;
    const std::string file = scratch.Write(GetParam().file, GetParam().bytes);
    const std::string iniText = "[PATH]\r\nPATH=/kept/\r\n";
    fs::create_directories(scratch.path() / "config");
    const fs::path ini = scratch.path() / "config" / (fs::path(GetParam().program).filename().string() + ".ini");
    for (const std::string& name : {file, (scratch.path() / "missing").string()}) {
        scratch.Write("config/" + ini.filename().string(), iniText);
        Program program(scratch, GetParam().program, {"--console", name}, ":h8-none");
        ASSERT_TRUE(program.Started());
        program.Wait();
        EXPECT_EQ(ReadFile(ini), iniText) << name;
    }
}

// With a display (a fake one: the offscreen platform draws nowhere) the
// window module is loaded and the window works: the compiler and the converter
// turn the command-line file into their output, and nothing is printed.
TEST_P(Face, WindowOpensWithADisplay)
{
    Scratch scratch;
    const std::string file = scratch.Write(GetParam().file, GetParam().bytes);
    Program program(scratch, GetParam().program, {file}, ":h8-none");
    ASSERT_TRUE(program.Started());
    const std::string product = GetParam().product;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // Both are waited for: the loader may record the module's libraries
        // before the module itself, and a loaded machine shows the gap.
        const std::string loads = program.Loads();
        const bool loaded = loads.find("libQt6Widgets") != std::string::npos &&
                            loads.find("-window.so") != std::string::npos;
        if (loaded && (product.empty() || fs::exists(scratch.path() / product)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A little longer, so that a failure that would follow has its time.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    program.Stop();
    EXPECT_NE(program.Loads().find("-window.so"), std::string::npos);
    EXPECT_NE(program.Loads().find("libQt6Widgets"), std::string::npos);
    if (!product.empty()) {
        EXPECT_TRUE(fs::exists(scratch.path() / product));
    }
    EXPECT_EQ(program.Out(), "");
}

// --console takes the console face although a display is there: the work is
// done without a window, printed, and the exit status tells how it ended.
TEST_P(Face, ConsoleOptionWorksWithoutAWindow)
{
    Scratch scratch;
    const std::string file = scratch.Write(GetParam().file, GetParam().bytes);
    Program program(scratch, GetParam().program, {"--console", file}, ":h8-none");
    ASSERT_TRUE(program.Started());
    // The sender fails for want of a port; the others succeed.
    EXPECT_EQ(program.Wait(), GetParam().product[0] != '\0' ? 0 : 1);
    EXPECT_EQ(program.Loads().find("libQt"), std::string::npos);
    EXPECT_NE(program.Out().size() + program.Err().size(), 0u);
    if (GetParam().product[0] != '\0') {
        EXPECT_TRUE(fs::exists(scratch.path() / GetParam().product));
    }
}

// `make install` into a staging folder: each installed program finds its
// window module there and its window works (it remembers the file's folder
// once it has the file).
TEST_P(Face, InstalledProgramOpensItsWindow)
{
    Scratch scratch;
    const fs::path stage = scratch.path() / "stage";
    const std::string install = "DESTDIR='" + stage.string() + "' '" + CMAKE_PROGRAM + "' --install '" +
                                BUILD_FOLDER + "' --prefix /opt/h8 >'" + (scratch.path() / "install.txt").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadFile(scratch.path() / "install.txt");
    const fs::path installed = stage / "opt/h8/bin" / fs::path(GetParam().program).filename();
    ASSERT_TRUE(fs::exists(installed));
    EXPECT_FALSE(fs::exists(installed.parent_path() / (installed.filename().string() + "-window.so")));

    const std::string file = scratch.Write(GetParam().file, GetParam().bytes);
    Program program(scratch, installed.string(), {file}, ":h8-none");
    ASSERT_TRUE(program.Started());
    const fs::path ini = scratch.path() / "config" / (installed.filename().string() + ".ini");
    const std::string folderLine = "PATH=" + scratch.path().string() + "/";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && ReadFile(ini).find(folderLine) == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    program.Stop();
    EXPECT_NE(ReadFile(ini).find(folderLine), std::string::npos) << program.Err();
    const std::string module = "/lib/h8tools/" + installed.filename().string() + "-window.so";
    EXPECT_NE(program.Loads().find(module), std::string::npos);
    EXPECT_EQ(program.Err().find("cannot load the window"), std::string::npos) << program.Err();
}

INSTANTIATE_TEST_SUITE_P(Programs, Face, ::testing::ValuesIn(Faces),
                         [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

}  // namespace
