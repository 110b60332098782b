// Typed constants in whole programs: the ".asm" file byte for byte, and
// the same program assembled and run, with every constant's data read back
// at its label.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

TEST(TypedConstProgram, CompilesToTheExpectedBytes)
{
    const CompileOutcome outcome = CompileSource(ReadFixture("constdecl/typed_consts.pas"));
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.asmText, ReadFixture("constdecl/typed_consts.asm"));
}

TEST(TypedConstProgram, AssemblesAndHoldsItsDataAtItsLabels)
{
    SKIP_WITHOUT_H8RUN();
    RunOptions options;
    options.keepImage = true;
    const RunOutcome run = CompileAndRun(ReadFixture("constdecl/typed_consts.pas"), options);
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.diagnostics.find("not assembled"), std::string::npos) << run.diagnostics;
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"\\B", std::string("\x07", 1)},
        {"\\W", "\xff\xf3"},
        {"\\C", "A"},
        {"\\F", "\x01"},
        {"\\L", std::string("\x00\x01\x86\xa0", 4)},
        {"\\R", std::string("\x81\x40\x00\x00\x00\x00", 6)},
        {"\\E", "\x02"},
        {"\\S", "\x02" "AB   "},
        {"\\Q", "\x04" "it's"},
        {"\\A", "\x01\x02\x03"},
        {"\\X", std::string("\x01\x00\x00\x02", 4)},
        {"\\Y", std::string("x\x00y\x00", 4)},
        {"\\Z", std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x02\x01\x00\x00\x00\x00\x00\x00", 16)},
        {"\\NP", std::string(4, '\0')},
        {"\\LAST", std::string("\x00\x01", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BytesAt(run, c.label, c.bytes.size()), c.bytes) << c.label;
        const auto at = run.labels.find(c.label);
        if (at != run.labels.end() && c.bytes.size() > 1) {
            EXPECT_EQ(at->second % 2, 0u) << c.label << " lies at an odd address";
        }
    }
}

TEST(TypedConstProgram, ADumpRunShowsTheMainFrame)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndDump(ReadFixture("constdecl/typed_consts.pas"));
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_NE(run.diagnostics.find("global variables"), std::string::npos) << run.diagnostics;
}

// The negated bound of an index wraps at 32 bits: -M of the most negative
// constant is that constant again.
TEST(TypedConstProgram, ANegatedIndexBoundWraps)
{
    const CompileOutcome outcome = CompileSource(
        "PROGRAM P;\r\nCONST M = -2147483647 - 1;\r\n  A: ARRAY [-M..-M] OF INTEGER = (7);\r\nBEGIN\r\nEND.\r\n");
    EXPECT_TRUE(outcome.finished) << outcome.asmText;
    EXPECT_NE(outcome.asmText.find("\\A:\tdw\th'0007\r\n"), std::string::npos) << outcome.asmText;
}

}  // namespace
