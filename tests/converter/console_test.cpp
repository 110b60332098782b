// The program without a display: it converts the named file, prints its
// messages and tells success or failure by its exit status.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "testfiles.h"

#ifndef WENDLOW_PROGRAM
#error "WENDLOW_PROGRAM names the wendlow executable"
#endif

namespace {

struct ConsoleRun {
    int status = -1;
    std::string out;
    std::string err;
};

ConsoleRun RunWendlow(const TempFolder& folder, const std::string& file, const std::string& prefix = "")
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + folder.path() + "/config' " +
                                prefix + "'" + WENDLOW_PROGRAM + "' '" + file + "' >'" + (folder / "out.txt") +
                                "' 2>'" + (folder / "err.txt") + "'";
    ConsoleRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(folder / "out.txt");
    run.err = ReadWholeFile(folder / "err.txt");
    return run;
}

TEST(ConsoleFace, ConvertsTheFilePrintsTheEndMessageAndExitsWithZero)
{
    TempFolder folder;
    const std::string input = folder.CopyFixture("program.hex", "prog.hex");

    const ConsoleRun run = RunWendlow(folder, input);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("WENDLOW : コンバートは終了しました  ", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadWholeFile(folder / "prog.mot"), ReadWholeFile(FixturePath("program.mot")));
    // The last folder is the window's: the console writes no INI file.
    EXPECT_EQ(ReadWholeFile(folder / "config/wendlow.ini"), "");
}

TEST(ConsoleFace, RefusedFilePrintsTheWarningAndExitsWithOne)
{
    TempFolder folder;
    const std::string input = folder.Write("bad.hex", ":0100000000FE\r\n");

    const ConsoleRun run = RunWendlow(folder, input);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, input + ":1: チェックサムが正しくありません\n");
    EXPECT_FALSE(FileExists(folder / "bad.mot"));
}

// Each warning names the file on the same line, in the form editors and
// terminals know, and the system's reason after it when a file could not be
// read or written.  Run as an ordinary user, whom file modes stop.
TEST(ConsoleFace, WarningsNameTheFile)
{
    TempFolder folder;
    const std::string denied = std::string(": ") + std::strerror(EACCES) + "\n";
    struct {
        std::string file;
        std::string err;
    } cases[] = {
        {folder / "missing.hex", folder / "missing.hex" + ": ファイルが見つかりません\n"},
        {folder / "notes.txt", folder / "notes.txt" + ": 無効なファイル名です\n"},
        {folder / "locked.hex", folder / "locked.hex" + ": ファイルの読み込みに失敗しました" + denied},
        {folder / "ro/prog.hex", folder / "ro/prog.mot" + ": ファイルの書き込みに失敗しました" + denied},
        {folder / "taken.hex",
         folder / "taken.mot" + ": ファイルの書き込みに失敗しました: " + std::strerror(EISDIR) + "\n"},
    };
    ::chmod(folder.path().c_str(), 0755);
    folder.Write("notes.txt", "");
    folder.Write("two.hex", ":0100000000FF\r\n:0100000000FE\r\n");
    ::chmod(folder.CopyFixture("worked.hex", "locked.hex").c_str(), 0);
    ::mkdir((folder / "ro").c_str(), 0755);
    folder.CopyFixture("worked.hex", "ro/prog.hex");
    ::chmod((folder / "ro").c_str(), 0555);
    folder.CopyFixture("worked.hex", "taken.hex");
    ::mkdir((folder / "taken.mot").c_str(), 0777);
    for (const auto& c : cases) {
        const ConsoleRun run = RunWendlow(folder, c.file, AsOrdinaryUserCommand());
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    const ConsoleRun run = RunWendlow(folder, folder / "two.hex");
    EXPECT_EQ(run.err, folder / "two.hex" + ":2: チェックサムが正しくありません\n");
}

}  // namespace
