// The compile driver: which names it takes, what a refused name leaves
// behind, and the closing lines of a finished compilation.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "cp932.h"
#include "driver.h"
#include "errors.h"

namespace {

std::string Utf8Message(int n)
{
    return Cp932ToUtf8("Error:" + std::to_string(n) + "  " + std::string(ErrorMessage(n)));
}

TEST(OpenSourceFile, RefusedNamesShowOnlyTheMessageBox)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.txt", "PROGRAM P; BEGIN END.");
    folder.Write("dir.pas/x", "");
    const std::string longName = folder.Path() + std::string(260 - folder.Path().size(), 'a') + ".pas";
    struct Case {
        std::string name;
        int error;
    } cases[] = {
        {folder.Path() + "missing.pas", 100},
        {folder.Path() + "missing", 100},
        {folder.Path() + "test.txt", 101},
        {folder.Path() + "dir.pas", 100},
        {longName, 101},
    };
    for (const Case& c : cases) {
        MessageRecorder recorder;
        EXPECT_FALSE(CompileFile(c.name)) << c.name;
        ASSERT_EQ(recorder.messages().size(), 1u) << c.name;
        EXPECT_EQ(recorder.messages()[0].text, Utf8Message(c.error)) << c.name;
        EXPECT_EQ(recorder.messages()[0].caption, "Koldan");
    }
    EXPECT_FALSE(folder.Exists("test.asm"));
    EXPECT_FALSE(folder.Exists("missing.asm"));
    EXPECT_FALSE(folder.Exists("dir.asm"));
}

}  // namespace
