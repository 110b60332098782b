// Compiling a named file as the window and the console face do it: a
// failure that the compilation passes on becomes a message instead of
// leaving the entry, and the last folder is left to the window.

#include "namedfile.h"

#include <gtest/gtest.h>

#include "compile_helper.h"
#include "lastfolder.h"

namespace {

struct NamedFileCase {
    const char* what;
    const char* source;   // nullptr: "test.asm" is a folder, so it cannot be created
    bool compiled;
    const char* caption;  // of the one message shown
    MessageIcon icon;
};

TEST(CompileNamedFile, CompilesAndShowsTheOutcome)
{
    const NamedFileCase table[] = {
        {"good program", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n", true, "Pelmar", MessageIcon::Information},
        {"compile error", "BEGIN END.\r\n", false, "Koldan", MessageIcon::Warning},
        {"output not created", nullptr, false, "Tarvel", MessageIcon::Error},
    };
    for (const NamedFileCase& c : table) {
        PrepareCompileEnvironment();
        SetProgramName("tarvel");
        SaveLastFolder("/kept/x.pas");
        TempFolder folder;
        folder.Write("test.pas", c.source != nullptr ? c.source : "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
        if (c.source == nullptr)
            folder.Write("test.asm/blocker", "");
        MessageRecorder recorder;

        EXPECT_EQ(CompileNamedFile(folder.Path() + "test.pas"), c.compiled) << c.what;

        EXPECT_EQ(ReadLastFolder(), "/kept/") << c.what;
        ASSERT_EQ(recorder.messages().size(), 1u) << c.what;
        EXPECT_EQ(recorder.messages()[0].caption, c.caption) << c.what;
        EXPECT_EQ(recorder.messages()[0].icon, c.icon) << c.what;
    }
}

}  // namespace
