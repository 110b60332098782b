// The compiler's window face as the program runs it: its exit status is how
// the last compilation ended, and Qt's own dialogs speak the desktop's
// language.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QToolButton>
#include <cstdlib>

#include "compile_helper.h"
#include "console.h"
#include "lastfolder.h"
#include "windowrobot.h"

namespace {

class WindowFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareCompileEnvironment();
        setenv("XDG_CONFIG_HOME", (folder.Path() + "config").c_str(), 1);
        SetProgramName("tarvel");
        robotPlan = TRobotPlan{};
        ResetWorkStatus();
    }

    TempFolder folder;
};

TEST_F(WindowFace, CompiledFileExitsWithZero)
{
    const std::string file = folder.Write("good.pas", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
    EXPECT_EQ(RunFace("tarvel", {file}), 0);
    ASSERT_FALSE(robotBoxes.empty());
    EXPECT_EQ(robotBoxes[0].text.rfind("コンパイル終了", 0), 0u) << robotBoxes[0].text;
    EXPECT_TRUE(folder.Exists("good.asm"));
}

// The Koldan box is answered and the window closed: the program tells make
// that the compilation failed.
TEST_F(WindowFace, CompileErrorExitsWithOne)
{
    const std::string file = folder.Write("bad.pas", "BEGIN END.\r\n");
    EXPECT_EQ(RunFace("tarvel", {file}), 1);
    ASSERT_FALSE(robotBoxes.empty());
    EXPECT_NE(robotBoxes[0].text.find("PROGRAM が必要です"), std::string::npos) << robotBoxes[0].text;
}

TEST_F(WindowFace, WindowClosedWithoutWorkExitsWithZero)
{
    robotPlan.closeWhen = [](const std::vector<TRobotBox>&) { return true; };
    EXPECT_EQ(RunFace("tarvel", {}), 0);
    EXPECT_TRUE(robotBoxes.empty());
}

// Under a Japanese desktop the open dialog's buttons are Japanese: Qt's own
// translations are loaded.
TEST_F(WindowFace, OpenDialogSpeaksTheDesktopsLanguage)
{
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    unsetenv("LANGUAGE");
    QString cancelText;
    robotPlan.onShown = [](QMainWindow& window) {
        window.findChild<QToolButton*>("SpeedButton1")->click();
    };
    robotPlan.onDialog = [&](QWidget& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
        static_cast<QDialog&>(dialog).reject();
    };
    robotPlan.closeWhen = [&](const std::vector<TRobotBox>&) { return !cancelText.isEmpty(); };
    EXPECT_EQ(RunFace("tarvel", {}), 0);
    EXPECT_EQ(cancelText.toStdString(), "キャンセル");
}

}  // namespace
