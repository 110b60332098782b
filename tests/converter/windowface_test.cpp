// The converter's window face as the program runs it: its exit status is how
// the last conversion ended.

#include <gtest/gtest.h>

#include <cstdlib>

#include "console.h"
#include "lastfolder.h"
#include "testfiles.h"
#include "windowrobot.h"

namespace {

// Each test has its own folder whose "config" subfolder is the configuration home. SetUp also
// restores robotPlan to a default TRobotPlan and calls ResetWorkStatus, so no plan or status
// carries over from an earlier test.
class WindowFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        SetProgramName("wendlow");
        robotPlan = TRobotPlan{};
        ResetWorkStatus();
    }

    TempFolder folder;
};

// A finished conversion gives exit status 0, a first box beginning with the end text and output
// equal to the fixture.
TEST_F(WindowFace, ConvertedFileExitsWithZero)
{
    const std::string input = folder.CopyFixture("program.hex", "prog.hex");
    EXPECT_EQ(RunFace("wendlow", {input}), 0);
    ASSERT_FALSE(robotBoxes.empty());
    EXPECT_EQ(robotBoxes[0].text.rfind("コンバートは終了しました", 0), 0u) << robotBoxes[0].text;
    EXPECT_EQ(ReadWholeFile(folder / "prog.mot"), ReadWholeFile(FixturePath("program.mot")));
}

TEST_F(WindowFace, RefusedFileExitsWithOne)
{
    const std::string input = folder.Write("bad.hex", ":0100000000FE\r\n");
    EXPECT_EQ(RunFace("wendlow", {input}), 1);
    ASSERT_FALSE(robotBoxes.empty());
    EXPECT_EQ(robotBoxes[0].text, "1行目: チェックサムが正しくありません");
    EXPECT_EQ(robotBoxes[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(FileExists(folder / "bad.mot"));
}

}  // namespace
