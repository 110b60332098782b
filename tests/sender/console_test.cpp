// The console face: `talbrook FILE` on a machine without a display.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "ptypair.h"
#include "tempconfig.h"

namespace {

// status holds the exit code, or -1 when the program did not exit normally.
struct ConsoleRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the program through a shell without DISPLAY or WAYLAND_DISPLAY and with XDG_CONFIG_HOME
// pointing at the test's folder. Standard output comes back through the pipe and standard error
// through a file; every path is put in single quotes.
ConsoleRun RunTalbrook(const TempConfig& config, const std::string& file)
{
    const std::string errFile = config.Path("stderr.txt");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + config.Folder() + "' '" +
                                TALBROOK_PROGRAM + "' '" + file + "' 2>'" + errFile + "'";
    ConsoleRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    // The loop reads until end of file, that is, until the program closes its standard output.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream err;
    // The error file is read only after pclose, when the program has ended and its text is
    // complete.
    err << std::ifstream(errFile).rdbuf();
    run.err = err.str();
    return run;
}

std::string ReadFile(const std::string& name)
{
    std::ostringstream bytes;
    bytes << std::ifstream(name, std::ios::binary).rdbuf();
    return bytes.str();
}

// Ctrl-C during a send is the abort button of the console: the reader has
// stopped, so the sender holds part of a line; once it is sent whole (to a
// slow reader) the send stops, and the board has only whole lines.
TEST(ConsoleFace, CtrlCLetsTheLineBeingWrittenGoOutWhole)
{
    TempConfig config;
    PtyPair pty;
    config.SetAux("COMMNAME", pty.SlavePath());
    std::string file;
    for (int i = 1; i <= 300; ++i)
        file += "S2" + std::to_string(1000 + i) + std::string(992, '0') + "\r\n";
    const std::string name = config.WriteFile("many.mot", file);

    const std::string environment = "XDG_CONFIG_HOME=" + config.Folder();
    // posix_spawn gives the program's own pid, so SIGINT reaches talbrook itself and not a shell
    // in between. The environment holds only XDG_CONFIG_HOME.
    char* const argv[] = {const_cast<char*>(TALBROOK_PROGRAM), const_cast<char*>(name.c_str()), nullptr};
    char* const envp[] = {const_cast<char*>(environment.c_str()), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, config.Path("stdout.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&files, 2, config.Path("stderr.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, TALBROOK_PROGRAM, &files, nullptr, argv, envp), 0);
    posix_spawn_file_actions_destroy(&files);

    // Waits for the first bytes, so that the signal falls inside the send.
    while (pty.Pending() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the terminal fills up
    kill(child, SIGINT);
    // Reads 512 bytes at a time with 500 µs pauses until hang-up, which keeps the sender blocked
    // while it finishes its line.
    const std::string received = pty.ReadSlowlyUntilHangUp(512, std::chrono::microseconds(500));
    int status = 0;
    waitpid(child, &status, 0);

    // A plain exit with status 1 shows the program caught SIGINT instead of dying of it.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(config.Path("stderr.txt")), "TALBROOK: 送信を中止しました\n");
    ASSERT_GT(received.size(), 0u);
    EXPECT_LT(received.size(), file.size());
    // What arrived must be an unbroken prefix of the file, with nothing skipped or repeated.
    EXPECT_EQ(received, file.substr(0, received.size()));
    EXPECT_EQ(received.size() % 1000, 0u) << "whole lines of 1000 bytes";
}

TEST(ConsoleFace, SendsTheFileWithTheIniSettings)
{
    TempConfig config;
    PtyPair pty;
    config.SetAux("COMMNAME", pty.SlavePath());
    config.SetAux("BPS", "19200");
    const std::string file = config.WriteFile("three.mot", "S0\r\nS1\r\nS9");
    const ConsoleRun run = RunTalbrook(config, file);
    EXPECT_EQ(run.status, 0) << run.err;
    // Each line is reported with its number right-aligned in four columns. The last line, which
    // has no line end in the file, is sent with CR LF added.
    EXPECT_EQ(run.out, "Line:   1\nLine:   2\nLine:   3\nTALBROOK: 送信が完了しました\n");
    EXPECT_EQ(pty.ReadAvailable(), "S0\r\nS1\r\nS9\r\n");
    // A send from the console leaves the remembered folder empty.
    EXPECT_EQ(ReadLastFolder(), "");
}

// A port that does not open is named with the reason; nothing is sent.
TEST(ConsoleFace, FailedOpenSaysWhyAndExitsWithOne)
{
    // Each row gives the port name to configure and the expected second line of standard error.
    // strerror(ENOENT) makes that line match whatever text the C library gives.
    const std::pair<std::string, std::string> table[] = {
        {"", "ポート名がありません"},
        {"/dev/no-such-tty", std::string("/dev/no-such-tty: ") + std::strerror(ENOENT)},
    };
    for (const auto& [commName, reason] : table) {
        TempConfig config;
        // For the empty name the key is not written at all, so the fallback empty name applies.
        if (!commName.empty())
            config.SetAux("COMMNAME", commName);
        const std::string file = config.WriteFile("one.hex", ":00000001FF\n");
        const ConsoleRun run = RunTalbrook(config, file);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "TALBROOK: ポートを開けません\n" + reason + "\n");
    }
}

TEST(ConsoleFace, EmptyFileSaysSoAndExitsWithOne)
{
    TempConfig config;
    PtyPair pty;
    config.SetAux("COMMNAME", pty.SlavePath());
    const std::string file = config.WriteFile("empty.mot", "");
    const ConsoleRun run = RunTalbrook(config, file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The file's own path appears in the message, and nothing reaches the line.
    EXPECT_EQ(run.err, "TALBROOK: " + file + ": 送信するデータがありません\n");
    EXPECT_EQ(pty.ReadAvailable(), "");
}

TEST(ConsoleFace, UnreadableFileExitsWithOne)
{
    TempConfig config;
    const ConsoleRun run = RunTalbrook(config, config.Path("missing.mot"));
    EXPECT_EQ(run.status, 1);
    // Only the file's name is checked, since the rest of the message comes from the system.
    EXPECT_NE(run.err.find("missing.mot"), std::string::npos) << run.err;
}

// A file larger than one send can count is refused when it is loaded,
// before anything is read or sent (a file with a hole stands for one).
TEST(ConsoleFace, FileTooLargeForOneSendIsRefused)
{
    TempConfig config;
    PtyPair pty;
    config.SetAux("COMMNAME", pty.SlavePath());
    const std::string name = config.Path("huge.mot");
    // resize_file makes a sparse file of 2^31 bytes, one more than 2147483647, without writing its
    // contents.
    std::filesystem::resize_file(config.WriteFile("huge.mot", "S0\r\n"), std::uintmax_t{1} << 31);
    const ConsoleRun run = RunTalbrook(config, name);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "TALBROOK: ファイルの読み込みに失敗しました\n" + name +
                           ": ファイルが大きすぎます（一度に送れるのは 2147483647 バイトまでです）\n");
    EXPECT_EQ(pty.ReadAvailable(), "");
}

}  // namespace
