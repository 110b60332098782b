// The program without a display: it converts the named file, prints its
// messages and tells success or failure by its exit status.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

ConsoleRun RunWendlow(const TempFolder& folder, const std::string& file)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" + folder.path() + "/config' '" +
                                WENDLOW_PROGRAM + "' '" + file + "' >'" + (folder / "out.txt") + "' 2>'" +
                                (folder / "err.txt") + "'";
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
// terminals know.
TEST(ConsoleFace, WarningsNameTheFile)
{
    TempFolder folder;
    struct {
        std::string file;
        std::string err;
    } cases[] = {
        {folder / "missing.hex", folder / "missing.hex" + ": ファイルが見つかりません\n"},
        {folder / "notes.txt", folder / "notes.txt" + ": 無効なファイル名です\n"},
    };
    folder.Write("notes.txt", "");
    folder.Write("two.hex", ":0100000000FF\r\n:0100000000FE\r\n");
    for (const auto& c : cases) {
        const ConsoleRun run = RunWendlow(folder, c.file);
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    const ConsoleRun run = RunWendlow(folder, folder / "two.hex");
    EXPECT_EQ(run.err, folder / "two.hex" + ":2: チェックサムが正しくありません\n");
}

}  // namespace
