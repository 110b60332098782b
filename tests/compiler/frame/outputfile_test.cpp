// The ".asm" file is replaced whole or not at all: a compilation that
// cannot write, or that a signal ends, leaves the earlier file as it was;
// two compilations of one ".asm" file leave the whole text of one of them;
// a ".asm" file that is a symbolic link is replaced, not written through.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "compile_helper.h"
#include "driver.h"
#include "errors.h"
#include "workdef.h"

namespace {

namespace fs = std::filesystem;

const std::string OldAsm = "; the earlier .asm\r\n\tend\r\n";

// A program of some thousand lines, whose ".asm" file is some hundred
// kilobytes; `value` changes its text.
std::string LongProgram(int routines, int value)
{
    std::string text = "PROGRAM P;\r\nVAR I, J: INTEGER;\r\n";
    for (int r = 0; r < routines; ++r) {
        text += "PROCEDURE STEP" + std::to_string(r) + ";\r\nBEGIN\r\n";
        for (int s = 0; s < 20; ++s)
            text += "  I := I + " + std::to_string(value + s) + "; IF I > J THEN J := I * 3 ELSE J := J - I;\r\n";
        text += "END;\r\n";
    }
    return text + "BEGIN\r\n  I := 0; J := 0\r\nEND.\r\n";
}

// The temporary files left in the folder.
std::vector<std::string> TemporaryFiles(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp"))
            names.push_back(name);
    }
    return names;
}

// Starts "tarvel --console FILE", its output thrown away.
pid_t StartTarvel(const std::string& file)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // As a terminal's Ctrl-C, kill and hang-up find it: a test runner
        // may have left these signals ignored or blocked.
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(TARVEL_PROGRAM, TARVEL_PROGRAM, "--console", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(AsmFile, ReplacesTheEarlierFileWholeAndLeavesNoTemporary)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.pas", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
    folder.Write("test.asm", OldAsm);
    EXPECT_TRUE(CompileFile(folder.Path() + "test.pas"));
    EXPECT_TRUE(folder.Read("test.asm").ends_with("\tend\r\n"));
    EXPECT_NE(folder.Read("test.asm"), OldAsm);
    EXPECT_TRUE(TemporaryFiles(folder).empty());
}

// Compiled again with its ".asm" file a link, the program's new text takes
// the link's place; the file the link named keeps its bytes.
TEST(AsmFile, LinkIsReplacedAndTheFileItNamesIsLeftAlone)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.pas", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
    folder.Write("notes.txt", OldAsm);
    ASSERT_EQ(::symlink("notes.txt", (folder.Path() + "test.asm").c_str()), 0);
    EXPECT_TRUE(CompileFile(folder.Path() + "test.pas"));
    EXPECT_EQ(folder.Read("notes.txt"), OldAsm);
    EXPECT_FALSE(fs::is_symlink(folder.Path() + "test.asm"));
    EXPECT_TRUE(folder.Read("test.asm").ends_with("\tend\r\n"));
}

// A full disk, injected as a file size limit: the write fails (SIGXFSZ
// ignored, as a shell's limit leaves it for a program that handles it), the
// failure passes out naming the ".asm" file and the reason, every file is
// closed and the earlier ".asm" file is untouched.
TEST(AsmFile, FailedWriteLeavesTheEarlierFileAndSaysWhy)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.pas", LongProgram(20, 1));
    folder.Write("test.asm", OldAsm);
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit small = previous;
    small.rlim_cur = 16 * 1024;
    const auto previousAction = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    MessageRecorder recorder;
    std::string failure;
    try {
        CompileFile(folder.Path() + "test.pas");
    } catch (const EInOutError& e) {
        failure = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previousAction);
    EXPECT_EQ(failure, "cannot write " + folder.Path() + "test.asm: File too large");
    EXPECT_EQ(Work.SourceFiles[0].SrcFile, nullptr);
    EXPECT_EQ(Work.OutputFile, nullptr);
    EXPECT_TRUE(recorder.messages().empty());
    EXPECT_EQ(folder.Read("test.asm"), OldAsm);
    EXPECT_TRUE(TemporaryFiles(folder).empty());
}

// The same on a small file system that fills up, mounted in a mount
// namespace of the test's own where the system lets it make one: the
// program fails with the reason and the earlier ".asm" file stays.
TEST(AsmFile, FullFileSystemLeavesTheEarlierFile)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    const std::string source = folder.Write("source.pas", LongProgram(40, 1));
    folder.Write("old.asm", OldAsm);
    const std::string mounted = folder.Path() + "small";
    fs::create_directory(mounted);
    const std::string script = "mount -t tmpfs -o size=256k tmpfs \"$1\" 2>/dev/null || exit 77\n"
                               "cp \"$2\" \"$1/test.pas\" && cp \"$3\" \"$1/test.asm\" || exit 70\n"
                               "\"$4\" --console \"$1/test.pas\" >/dev/null 2>\"$5\"\n"
                               "echo \"exit $?\" >>\"$5\"\n"
                               "cmp -s \"$1/test.asm\" \"$3\" && echo kept >>\"$5\"\n"
                               "ls \"$1\" >>\"$5\"\n";
    folder.Write("fill.sh", script);
    const std::string report = folder.Path() + "report.txt";
    const std::string arguments = " sh " + folder.Path() + "fill.sh " + mounted + " " + source + " " + folder.Path() +
                                  "old.asm " + TARVEL_PROGRAM + " " + report;
    int status = std::system(("unshare --user --map-root-user --mount" + arguments + " 2>/dev/null").c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        status = std::system(("unshare --mount" + arguments + " 2>/dev/null").c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(folder.Read("report.txt"), "Tarvel: cannot write " + mounted +
                                             "/test.asm: No space left on device\n"
                                             "exit 1\nkept\ntest.asm\ntest.pas\n");
}

// A folder where the ".asm" file goes is refused before the compilation.
TEST(AsmFile, FolderInItsPlaceIsRefusedAtOnce)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.pas", "BEGIN END.\r\n");  // error 77, were it compiled
    folder.Write("test.asm/blocker", "");
    std::string failure;
    try {
        CompileFile(folder.Path() + "test.pas");
    } catch (const EInOutError& e) {
        failure = e.what();
    }
    EXPECT_EQ(failure, "cannot create " + folder.Path() + "test.asm: Is a directory");
    EXPECT_TRUE(TemporaryFiles(folder).empty());
}

class AsmFileSignal : public ::testing::TestWithParam<int> {};

// The signal comes while the compiler writes its temporary file: the
// program ends by that signal, the temporary file is gone and the earlier
// ".asm" file is untouched.
TEST_P(AsmFileSignal, EndsTheCompilationAndLeavesTheEarlierFile)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.pas", LongProgram(1500, 1));
    folder.Write("test.asm", OldAsm);
    const pid_t pid = StartTarvel(folder.Path() + "test.pas");
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (TemporaryFiles(folder).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, GetParam());
    const int status = WaitFor(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the compilation ended before the signal came: make the program longer";
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(folder.Read("test.asm"), OldAsm);
    EXPECT_TRUE(TemporaryFiles(folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, AsmFileSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// prog.PAS and prog.pas both write prog.asm, compiled at the same time: the
// file is then the whole text of one of them, as that one alone writes it.
TEST(AsmFile, TwoCompilationsOfOneFileLeaveOneWholeText)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    const std::string upper = folder.Write("prog.PAS", LongProgram(100, 1));
    const std::string lower = folder.Write("prog.pas", LongProgram(30, 7));
    std::vector<std::string> alone;
    for (const std::string& source : {upper, lower}) {
        ASSERT_EQ(WaitFor(StartTarvel(source)), 0);
        alone.push_back(folder.Read("prog.asm"));
    }
    ASSERT_NE(alone[0], alone[1]);
    for (int round = 0; round < 2; ++round) {
        const pid_t first = StartTarvel(upper);
        const pid_t second = StartTarvel(lower);
        EXPECT_EQ(WaitFor(first), 0);
        EXPECT_EQ(WaitFor(second), 0);
        const std::string result = folder.Read("prog.asm");
        EXPECT_TRUE(result == alone[0] || result == alone[1]) << "round " << round << ": " << result.size() << " bytes";
    }
    EXPECT_TRUE(TemporaryFiles(folder).empty());
}

}  // namespace
