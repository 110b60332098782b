/*
 * Checks the file-name helpers: splitting a name into its extension, its part without the folder
 * and its folder; telling regular files from everything else; and finding a file on disk whose
 * extension differs from the asked one only in letter case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "filenames.h"

TEST(FileNames, ExtensionIsTakenFromTheLastNamePartOnly)
{
    // Only the part after the last slash is searched for a dot, so "/a.b/prog" has no extension; a
    // trailing dot is an extension of its own, and "dir/" has neither a name nor an extension.
    struct { const char* name; const char* extension; const char* withoutFolder; } cases[] = {
        {"prog.pas", ".pas", "prog.pas"},
        {"/a.b/prog", "", "prog"},
        {"/a.b/prog.x.HEX", ".HEX", "prog.x.HEX"},
        {"dir/", "", ""},
        {"prog.", ".", "prog."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
        EXPECT_EQ(WithoutFolder(c.name), c.withoutFolder) << c.name;
    }
}

TEST(FileNames, FolderKeepsItsSeparator)
{
    struct { const char* name; const char* folder; } cases[] = {
        {"/a.b/prog.pas", "/a.b/"},
        {"prog.pas", ""},
        {"dir/", "dir/"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderOf(c.name), c.folder) << c.name;
}

TEST(FileNames, OnlyRegularFilesCount)
{
    // Either of the two files is enough, so the check still holds on a system that lacks one of
    // them.
    EXPECT_TRUE(IsRegularFile("/proc/self/status") || IsRegularFile("/etc/passwd"));
    // A directory, a device and a path that does not exist are all refused.
    EXPECT_FALSE(IsRegularFile("/tmp"));
    EXPECT_FALSE(IsRegularFile("/dev/null"));
    EXPECT_FALSE(IsRegularFile("/no/such/file"));
}

TEST(FileNames, AddedExtensionIsFoundInAnotherCase)
{
    std::string pattern = ::testing::TempDir() + "h8names-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern + "/";
    struct { const char* files; const char* name; const char* expected; } cases[] = {
        {"prog.HEX prog.hex", "prog", "prog.HEX"},   // the name as written comes first
        {"prog.hex", "prog", "prog.hex"},
        {"prog.Hex prog.hex", "prog", "prog.Hex"},   // the first in byte order
        {"PROG.hex progx.hex", "prog", "prog.HEX"},  // the stem keeps its case
        {"", "prog", "prog.HEX"},                   // nothing there: the name as asked
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, named by its index in the array (the third case uses
        // "case2/"), so files made for one case cannot be found in the next.
        const std::string folder = dir + "case" + std::to_string(&c - cases) + "/";
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
        std::string files = c.files;
        // Splits the space-separated list and makes each name as an empty file; an empty list
        // makes none.
        for (std::size_t start = 0; start < files.size();) {
            std::size_t end = files.find(' ', start);
            if (end == std::string::npos)
                end = files.size();
            FILE* f = fopen((folder + files.substr(start, end - start)).c_str(), "w");
            ASSERT_NE(f, nullptr);
            fclose(f);
            start = end + 1;
        }
        EXPECT_EQ(WithExtensionInAnyCase(folder + c.name, ".HEX"), folder + c.expected) << c.files;
    }
    std::system(("rm -rf '" + pattern + "'").c_str());
}
