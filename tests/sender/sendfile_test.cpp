// The file to send on its way: bytes on disk, text in the editor, bytes sent.

#include "sendfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "cp932.h"
#include "message.h"
#include "tempconfig.h"

namespace {

struct EditorCase {
    const char* what;
    std::string file;        // bytes on disk
    std::string editorText;  // UTF-8, as the editor shows it
    std::string sent;        // the bytes that go down the line
};

std::string SentBytes(const TSendText& text)
{
    std::string bytes;
    for (const std::string& line : text.Lines)
        bytes += line + "\r\n";
    return bytes;
}

TEST(EditorText, FileBytesBecomeEditorTextAndGoOutAsTheFileStands)
{
    const EditorCase table[] = {
        {"final line end", "S1\r\nS9\r\n", "S1\nS9", "S1\r\nS9\r\n"},
        {"no final line end", "S1\nS9", "S1\nS9", "S1\r\nS9\r\n"},
        {"empty last line", "S1\r\n\r\n", "S1\n\n", "S1\r\n\r\n"},
        {"only a line end", "\r\n", "\n", "\r\n"},
        {"CR line ends", "S1\rS9\r\r", "S1\nS9\n\n", "S1\r\nS9\r\n\r\n"},
        {"empty file", "", "", ""},
        {"Shift-JIS", Utf8ToCp932("送信\r\nＳ１\r\n"), "送信\nＳ１", Utf8ToCp932("送信\r\nＳ１\r\n")},
    };
    for (const EditorCase& c : table) {
        const std::string editorText = EditorTextOf(c.file);
        EXPECT_EQ(editorText, c.editorText) << c.what;
        EXPECT_EQ(SentBytes(SnapshotOf(editorText)), c.sent) << c.what;
    }
}

// The editor's lines after the user's edits, and what a send takes of them.
struct LoadedFileCase {
    const char* what;
    std::string file;
    std::vector<std::string> editorLines;  // UTF-8
    std::string sent;
};

TEST(LoadedFile, LinesTheUserDidNotEditGoOutAsTheFileHasThem)
{
    const std::string notCp932 = "A\x80Z";
    const std::string shown = "A\uFFFDZ";
    const LoadedFileCase table[] = {
        {"bytes that are no CP932", notCp932 + "\r\n", {shown}, notCp932 + "\r\n"},
        {"a character of two codes", "\xED\x40\r\n\x87\x90\r\n", {"纊", "≒"}, "\xED\x40\r\n\x87\x90\r\n"},
        {"a line typed above", notCp932 + "\r\nS9\r\n", {"S0", shown, "S9"}, "S0\r\n" + notCp932 + "\r\nS9\r\n"},
        {"an edited line", notCp932 + "\r\n" + notCp932 + "\r\n", {shown + "x", shown}, "A?Zx\r\n" + notCp932 + "\r\n"},
        {"lines in the file's order", "X\x80\r\nY\x80\r\n", {"Y\uFFFD", "X\uFFFD"}, "Y\x80\r\nX?\r\n"},
        {"a line deleted", "1\r\n2\x80\r\n3\r\n", {"1", "3"}, "1\r\n3\r\n"},
        {"an empty last line", "S1\r\n\r\n", {"S1", "", ""}, "S1\r\n\r\n"},
    };
    for (const LoadedFileCase& c : table) {
        const TLoadedFile file(c.file);
        EXPECT_EQ(SentBytes(file.SendTextOf(c.editorLines)), c.sent) << c.what;
    }
}

TEST(LoadSendFile, ReadsTheFileAndLeavesTheLastFolderToTheWindow)
{
    TempConfig config;
    const std::string name = config.WriteFile("prog.mot", "S0\r\nS9\r\n");
    MessageRecorder recorder;
    std::string bytes;

    EXPECT_TRUE(LoadSendFile(name, bytes));

    EXPECT_EQ(bytes, "S0\r\nS9\r\n");
    EXPECT_EQ(ReadLastFolder(), "");
    EXPECT_TRUE(recorder.messages().empty());
}

// A file that is not there is "file not found" with its name; a folder or
// another failure is "read failed" with the system's reason.  Both warn.
TEST(LoadSendFile, UnreadableFileIsReportedByName)
{
    TempConfig config;
    MessageRecorder recorder;
    std::string bytes;

    EXPECT_FALSE(LoadSendFile(config.Path("missing.hex"), bytes));
    EXPECT_FALSE(LoadSendFile(config.Path("missing/inside.hex"), bytes));
    EXPECT_FALSE(LoadSendFile(config.Folder(), bytes)) << "a folder is no file to send";

    ASSERT_EQ(recorder.messages().size(), 3u);
    EXPECT_EQ(recorder.messages()[0].text, "ファイルが見つかりません\n" + config.Path("missing.hex"));
    EXPECT_EQ(recorder.messages()[1].text, "ファイルが見つかりません\n" + config.Path("missing/inside.hex"));
    EXPECT_EQ(recorder.messages()[2].text,
              "ファイルの読み込みに失敗しました\n" + config.Folder() + ": " + std::strerror(EISDIR));
    for (const RecordedMessage& message : recorder.messages()) {
        EXPECT_EQ(message.caption, SenderTitle);
        EXPECT_EQ(message.icon, MessageIcon::Warning);
    }
}

}  // namespace
