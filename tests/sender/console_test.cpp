// The console face: `talbrook FILE` on a machine without a display.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ptypair.h"
#include "tempconfig.h"

namespace {

struct ConsoleRun {
    int status;
    std::string out;
    std::string err;
};

ConsoleRun RunTalbrook(const TempConfig& config, const std::string& file)
{
    const std::string errFile = config.Path("stderr.txt");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + config.Folder() + "' '" +
                                TALBROOK_PROGRAM + "' '" + file + "' 2>'" + errFile + "'";
    ConsoleRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream err;
    err << std::ifstream(errFile).rdbuf();
    run.err = err.str();
    return run;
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
    EXPECT_EQ(run.out, "Line:   1\nLine:   2\nLine:   3\nTALBROOK: 送信が完了しました\n");
    EXPECT_EQ(pty.ReadAvailable(), "S0\r\nS1\r\nS9\r\n");
    EXPECT_EQ(ReadLastFolder(), "");
}

// A port that does not open is named with the reason; nothing is sent.
TEST(ConsoleFace, FailedOpenSaysWhyAndExitsWithOne)
{
    const std::pair<std::string, std::string> table[] = {
        {"", "ポート名がありません"},
        {"/dev/no-such-tty", std::string("/dev/no-such-tty: ") + std::strerror(ENOENT)},
    };
    for (const auto& [commName, reason] : table) {
        TempConfig config;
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
    EXPECT_EQ(run.err, "TALBROOK: " + file + ": 送信するデータがありません\n");
    EXPECT_EQ(pty.ReadAvailable(), "");
}

TEST(ConsoleFace, UnreadableFileExitsWithOne)
{
    TempConfig config;
    const ConsoleRun run = RunTalbrook(config, config.Path("missing.mot"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("missing.mot"), std::string::npos) << run.err;
}

}  // namespace
