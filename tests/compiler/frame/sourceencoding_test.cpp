// Which encoding a source is read in, and the status line that shows its
// lines in UTF-8 whichever it is.

#include "sourceencoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "cp932.h"
#include "display_recorder.h"

namespace {

bool HoldsOnlyUtf8Text(const std::string& bytes)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    const bool utf8 = HoldsOnlyUtf8(file);
    // The file is left at its start for the reading of its lines.
    const bool atStart = std::ftell(file) == 0;
    std::fclose(file);
    EXPECT_TRUE(atStart);
    return utf8;
}

TEST(HoldsOnlyUtf8, TakesWellFormedSequencesOnly)
{
    // Longer than the chunks the file is read in, with a character across
    // the boundary between two of them.
    const std::string acrossChunks = std::string(64 * 1024 - 1, 'a') + "テ";
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"empty", "", true},
        {"ASCII", "PROGRAM P;\r\n", true},
        {"Japanese", "{ テスト }\r\n", true},
        {"character across the chunks", acrossChunks, true},
        {"Shift-JIS", Utf8ToCp932("{ テスト }\r\n"), false},
        {"one byte that is no UTF-8 in a UTF-8 text", "{ テスト \x94 }", false},
        {"cut at the end", "{ \xE3\x83", false},
        {"overlong form", "\xC0\x80", false},
        {"overlong three bytes", "\xE0\x80\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"four bytes", "\xF0\x9F\x98\x80", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsOnlyUtf8Text(c.bytes), c.utf8) << c.what;
}

// The status line, whose text is UTF-8, shows a Shift-JIS source's line
// converted and a UTF-8 source's line as it stands.
TEST(StatusLine, ShowsTheLinesOfBothEncodingsInUtf8)
{
    const std::string program = "PROGRAM P; { テスト }\r\nBEGIN\r\nEND.\r\n";
    for (const std::string& source : {program, Utf8ToCp932(program)}) {
        DisplayRecorder display;
        ASSERT_TRUE(CompileSource(source).finished);
        std::vector<std::string> shown;
        for (const std::string& event : display.Events())
            if (event.starts_with("status "))
                shown.push_back(event);
        EXPECT_EQ(shown, (std::vector<std::string>{"status 1:  PROGRAM P; { テスト }", "status 2:  BEGIN",
                                                   "status 3:  END."}));
    }
}

}  // namespace
