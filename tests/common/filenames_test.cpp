#include <gtest/gtest.h>

#include "filenames.h"

TEST(FileNames, ExtensionIsTakenFromTheLastNamePartOnly)
{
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
    EXPECT_TRUE(IsRegularFile("/proc/self/status") || IsRegularFile("/etc/passwd"));
    EXPECT_FALSE(IsRegularFile("/tmp"));
    EXPECT_FALSE(IsRegularFile("/dev/null"));
    EXPECT_FALSE(IsRegularFile("/no/such/file"));
}
