// The sender's window face as the program runs it: its exit status is how
// the last send ended, and a file or a port that fails is a warning.

#include <gtest/gtest.h>

#include <QPushButton>

#include "console.h"
#include "mainform.h"
#include "ptypair.h"
#include "tempconfig.h"
#include "windowrobot.h"

namespace {

class WindowFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        robotPlan = TRobotPlan{};
        ResetWorkStatus();
    }

    // The window sends what it loaded once it is shown.  The result box
    // shows while the send still runs; the window is closed once the send
    // is over, as a close during a send is refused.
    static void SendOnShow()
    {
        robotPlan.onShown = [](QMainWindow& window) {
            for (QPushButton* button : window.findChildren<QPushButton*>())
                if (button->text() == QString::fromUtf8("送信"))
                    button->click();
        };
        robotPlan.closeWhen = [](const std::vector<TRobotBox>& boxes) {
            const auto* form = qobject_cast<const TMainForm*>(VisibleMainWindow());
            return !boxes.empty() && form != nullptr && !form->IsSending();
        };
    }

    TempConfig config;
};

TEST_F(WindowFace, SentFileExitsWithZero)
{
    PtyPair pty;
    config.SetAux("COMMNAME", pty.SlavePath());
    const std::string file = config.WriteFile("prog.mot", "S9030000FC\r\n");
    SendOnShow();
    EXPECT_EQ(RunFace("talbrook", {file}), 0);
    ASSERT_EQ(robotBoxes.size(), 1u);
    EXPECT_EQ(robotBoxes[0].text, "送信が完了しました");
    EXPECT_EQ(robotBoxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(pty.ReadAvailable(), "S9030000FC\r\n");
}

TEST_F(WindowFace, PortThatDoesNotOpenExitsWithOne)
{
    config.SetAux("COMMNAME", config.Path("no-such-tty"));
    const std::string file = config.WriteFile("prog.mot", "S9030000FC\r\n");
    SendOnShow();
    EXPECT_EQ(RunFace("talbrook", {file}), 1);
    ASSERT_EQ(robotBoxes.size(), 1u);
    EXPECT_EQ(robotBoxes[0].text.rfind("ポートを開けません\n", 0), 0u) << robotBoxes[0].text;
    EXPECT_EQ(robotBoxes[0].icon, QMessageBox::Warning);
}

TEST_F(WindowFace, MissingFileExitsWithOne)
{
    const std::string missing = config.Path("nothere.mot");
    EXPECT_EQ(RunFace("talbrook", {missing}), 1);
    ASSERT_EQ(robotBoxes.size(), 1u);
    EXPECT_EQ(robotBoxes[0].text, "ファイルが見つかりません\n" + missing);
    EXPECT_EQ(robotBoxes[0].icon, QMessageBox::Warning);
}

}  // namespace
