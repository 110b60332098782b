/*
 * Tests the INI reader and writer and the last-folder record kept on top of them. Each test gets a
 * fresh folder as XDG_CONFIG_HOME and the program name "tooltest", so the INI file is that
 * folder's tooltest.ini. The tests cover missing data reading as empty, stored folders being
 * absolute with a trailing slash, other sections, keys and lines surviving a write, and no
 * temporary file being left behind. They also cover writes that change nothing, line ends, files
 * reached through symbolic links, and a loop of links.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "inifile.h"
#include "lastfolder.h"

namespace fs = std::filesystem;

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep parallel runs and the tests themselves apart;
        // the folder is emptied first in case an earlier run left it behind.
        folder_ = fs::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Both are set before any INI call, so the file name resolves into this test's folder.
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        SetProgramName("tooltest");
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder_;
};

}  // namespace

TEST_F(IniTest, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(ReadLastFolder(), "");
    // PATH sits under the wrong section, and the PATH section lacks the PATH key: neither counts,
    // so the result stays empty.
    std::ofstream(folder_ / "tooltest.ini") << "[OTHER]\r\nPATH=/x/\r\n[PATH]\r\nNAME=1\r\n";
    EXPECT_EQ(ReadLastFolder(), "");
}

TEST_F(IniTest, LastFolderIsWrittenWithItsTrailingSlash)
{
    SaveLastFolder("/home/user/work/PROG.pas");
    EXPECT_EQ(IniFileName(), (folder_ / "tooltest.ini").string());
    EXPECT_EQ(ReadLastFolder(), "/home/user/work/");
    // A file made from nothing gets CRLF line ends.
    EXPECT_EQ(Read(folder_ / "tooltest.ini"), "[PATH]\r\nPATH=/home/user/work/\r\n");
}

// A relative name is stored as the absolute folder it stands in, so that
// the folder holds from another current folder too.
TEST_F(IniTest, RelativeNameStoresItsAbsoluteFolder)
{
    // The test changes the current folder and restores it at the end, so that later tests see the
    // folder they started in.
    const fs::path before = fs::current_path();
    fs::create_directories(folder_ / "work" / "sub");
    fs::current_path(folder_ / "work");
    // The expected folders are built from the current folder as the process reports it after the
    // change.
    const std::string work = fs::current_path().string();
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"b.pas", work + "/"},
        {"sub/b.pas", work + "/sub/"},
        {"./sub/../b.pas", work + "/"},
        {"/a/./b.pas", "/a/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SaveLastFolder(c.name);
        EXPECT_EQ(ReadLastFolder(), c.folder) << c.name;
    }
    fs::current_path(before);
}

TEST_F(IniTest, OtherSectionsKeysAndLinesAreKept)
{
    const fs::path ini = folder_ / "tooltest.ini";
    // A comment, a blank line, another section and an extra key in PATH must all survive the write
    // unchanged.
    std::ofstream(ini, std::ios::binary) << "; comment\r\n[AUX]\r\nCOMMNAME=AUX1\r\n\r\n[PATH]\r\nPATH=/old/\r\nX=1\r\n";
    SaveLastFolder("/new/file.hex");
    EXPECT_EQ(Read(ini), "; comment\r\n[AUX]\r\nCOMMNAME=AUX1\r\n\r\n[PATH]\r\nPATH=/new/\r\nX=1\r\n");
    // Section and key are found regardless of letter case.
    EXPECT_EQ(IniReadString(ini, "aux", "commname"), "AUX1");

    // A new key goes at the end of its section, before the blank line that parts it from the next
    // section.
    IniWriteString(ini, "AUX", "BAUD", "9600");
    EXPECT_EQ(Read(ini), "; comment\r\n[AUX]\r\nCOMMNAME=AUX1\r\nBAUD=9600\r\n\r\n[PATH]\r\nPATH=/new/\r\nX=1\r\n");
}

TEST_F(IniTest, NoTemporaryFileIsLeftBehind)
{
    SaveLastFolder("/a/b.pas");
    int files = 0;
    for (auto& entry : fs::directory_iterator(folder_)) {
        (void)entry;
        ++files;
    }
    // The INI file is the only entry left, so the writer's temporary file does not remain.
    EXPECT_EQ(files, 1);
}

// A write that changes nothing leaves the file alone (the same inode, not a
// fresh copy renamed over it); any other write replaces it.
TEST_F(IniTest, WriteThatChangesNothingLeavesTheFile)
{
    const fs::path ini = folder_ / "tooltest.ini";
    struct {
        const char* before;
        const char* folder;
        bool replaced;
        const char* after;
    } cases[] = {
        {"[PATH]\r\nPATH=/a/\r\n", "/a/", false, "[PATH]\r\nPATH=/a/\r\n"},
        {"[PATH]\r\nPATH=/a/\r\n", "/b/", true, "[PATH]\r\nPATH=/b/\r\n"},
        {"[PATH]\nPATH=/a/\n", "/a/", false, "[PATH]\nPATH=/a/\n"},
        {"[PATH]\r\npath=/a/\r\n", "/a/", true, "[PATH]\r\nPATH=/a/\r\n"},
    };
    for (const auto& c : cases) {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.before;
        struct stat before {};
        ASSERT_EQ(stat(ini.c_str(), &before), 0);
        SaveLastFolder(std::string(c.folder) + "file.hex");
        struct stat after {};
        ASSERT_EQ(stat(ini.c_str(), &after), 0);
        // An unchanged inode means the old file was left in place; a new one means a copy was
        // renamed over it.
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced) << c.before;
        EXPECT_EQ(Read(ini), c.after) << c.before;
    }
}

// Each line keeps the line end it had; lines the writer adds take the one of
// the file's first line.
TEST_F(IniTest, EachLineKeepsItsLineEnd)
{
    const fs::path ini = folder_ / "tooltest.ini";
    struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"[PATH]\nPATH=/a/\n", "[PATH]\nPATH=/new/\n"},
        {"[AUX]\nBPS=9600\n", "[AUX]\nBPS=9600\n\n[PATH]\nPATH=/new/\n"},
        {"[PATH]\nX=1\n\n[AUX]\n", "[PATH]\nX=1\nPATH=/new/\n\n[AUX]\n"},
        {"[AUX]\r\nBPS=9600\r\n", "[AUX]\r\nBPS=9600\r\n\r\n[PATH]\r\nPATH=/new/\r\n"},
        {"[PATH]\nPATH=/a/", "[PATH]\nPATH=/new/"},
        {"[AUX]\nBPS=9600", "[AUX]\nBPS=9600\n\n[PATH]\nPATH=/new/\n"},
        {"; notes\r\n[AUX]\nBPS=9600\r\n[PATH]\nPATH=/a/\r\n", "; notes\r\n[AUX]\nBPS=9600\r\n[PATH]\nPATH=/new/\r\n"},
    };
    for (const auto& c : cases) {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.before;
        SaveLastFolder("/new/file.hex");
        EXPECT_EQ(Read(ini), c.after) << c.before;
    }
}

// An INI file that is a symbolic link (into a folder of dotfiles, say) is
// written through: the link stays as it was, the file it leads to is
// replaced by a new one renamed over it, and no other file is left in
// either folder.
TEST_F(IniTest, LinkedFileIsWrittenThroughTheLink)
{
    const fs::path ini = folder_ / "tooltest.ini";
    const fs::path dotfiles = folder_ / "dotfiles";
    const fs::path target = dotfiles / "tool.ini";
    struct {
        const char* name;
        std::vector<std::pair<fs::path, fs::path>> links;
        bool existing;
    } cases[] = {
        {"absolute", {{ini, target}}, true},
        {"relative", {{ini, "dotfiles/tool.ini"}}, true},
        {"through a second link", {{ini, folder_ / "second.ini"}, {folder_ / "second.ini", "dotfiles/tool.ini"}}, true},
        {"to a file not made yet", {{ini, target}}, false},
    };
    for (const auto& c : cases) {
        // Every case starts from an empty dotfiles folder with no links, so links and targets from
        // the previous case do not carry over.
        fs::remove_all(dotfiles);
        fs::remove(folder_ / "second.ini");
        fs::remove(ini);
        fs::create_directories(dotfiles);
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, link);
        struct stat before {};
        // Only an existing target has an inode to compare against after the write.
        if (c.existing) {
            std::ofstream(target, std::ios::binary) << "[AUX]\nBPS=9600\n";
            ASSERT_EQ(stat(target.c_str(), &before), 0);
        }

        SaveLastFolder("/new/file.hex");

        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(link)) << c.name;
            EXPECT_EQ(fs::read_symlink(link), to) << c.name;
        }
        // The target that did not exist is created fresh, so it gets the CRLF ends of a new file.
        EXPECT_EQ(Read(target), c.existing ? "[AUX]\nBPS=9600\n\n[PATH]\nPATH=/new/\n" : "[PATH]\r\nPATH=/new/\r\n")
            << c.name;
        struct stat after {};
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        if (c.existing) {
            EXPECT_NE(after.st_ino, before.st_ino) << c.name << ": replaced by a rename, not rewritten in place";
        }
        // The dotfiles folder holds only the target, so no temporary file is left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), fs::directory_iterator{}), 1) << c.name;
        EXPECT_EQ(ReadLastFolder(), "/new/") << c.name;
    }
}

TEST_F(IniTest, LoopOfLinksIsNotWritten)
{
    const fs::path ini = folder_ / "tooltest.ini";
    fs::create_symlink("other.ini", ini);
    fs::create_symlink("tooltest.ini", folder_ / "other.ini");

    // Two links that point at each other lead to no file, so the write fails and returns false.
    EXPECT_FALSE(IniWriteString(ini, "PATH", "PATH", "/new/"));

    EXPECT_TRUE(fs::is_symlink(ini));
    // Both links are still there, and no third file was made beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 2);
}
