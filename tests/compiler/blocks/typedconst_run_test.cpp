// Typed constants in whole programs: the ".asm" file byte for byte, and
// the same program assembled and run, with every constant's data read back
// at its label.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

class TypedConstGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(TypedConstGolden, CompilesToTheExpectedBytes)
{
    const std::string name = std::string("constdecl/") + GetParam();
    const CompileOutcome outcome = CompileSource(ReadFixture(name + ".pas"));
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.asmText, ReadFixture(name + ".asm"));
}

INSTANTIATE_TEST_SUITE_P(Blocks, TypedConstGolden, ::testing::Values("typed_consts", "typed_strings",
                                                                   "typed_addresses"));

// A label in the assembled image and the bytes expected to start there.
struct LabelData {
    const char* label;
    std::string bytes;
};

struct RunCase {
    const char* fixture;
    std::vector<LabelData> data;
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.fixture; }
};

class TypedConstRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(TypedConstRun, AssemblesAndHoldsItsDataAtItsLabels)
{
    SKIP_WITHOUT_H8RUN();
    RunOptions options;
    // The image is kept so that BytesAt can read the constants from it after the run.
    options.keepImage = true;
    const RunOutcome run =
        CompileAndRun(ReadFixture(std::string("constdecl/") + GetParam().fixture + ".pas"), options);
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    // The diagnostics must not report anything as not assembled.
    EXPECT_EQ(run.diagnostics.find("not assembled"), std::string::npos) << run.diagnostics;
    for (const LabelData& d : GetParam().data) {
        EXPECT_EQ(BytesAt(run, d.label, d.bytes.size()), d.bytes) << d.label;
        const auto at = run.labels.find(d.label);
        // A datum of more than one byte must start at an even address. A missing label is left to
        // the BytesAt check above.
        if (at != run.labels.end() && d.bytes.size() > 1) {
            EXPECT_EQ(at->second % 2, 0u) << d.label << " lies at an odd address";
        }
    }
}

// Bytes that hold zeros are built with an explicit length, since a plain string literal would stop
// at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TypedConstRun,
    ::testing::Values(
        RunCase{"typed_consts",
                {{"\\B", std::string("\x07", 1)},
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
                 {"\\LAST", std::string("\x00\x01", 2)}}},
        RunCase{"typed_strings",
                {{"\\LONGTEXT", "\x28" "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"},
                 {"\\NONE", std::string("\x00   ", 4)},
                 {"\\MIXED", "\x05" "a'b\"c   "},
                 {"\\KANA", "\x02\xb1\xb2"}}}));

// The target's four bytes of an address, most significant first.
std::string AddressBytes(std::uint32_t address)
{
    // Shifts of 24, 16, 8 and 0 take the bytes from high to low, so 0x12345678 gives 12 34 56 78.
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((address >> shift) & 0xFF);
    return bytes;
}

TEST(TypedConstProgramRun, AddressItemsPointAtTheFieldOrElement)
{
    SKIP_WITHOUT_H8RUN();
    RunOptions options;
    options.keepImage = true;
    const RunOutcome run = CompileAndRun(ReadFixture("constdecl/typed_addresses.pas"), options);
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.diagnostics.find("not assembled"), std::string::npos) << run.diagnostics;
    ASSERT_EQ(run.labels.count("\\T"), 1u);
    ASSERT_EQ(run.labels.count("\\V"), 1u);
    const std::uint32_t t = run.labels.at("\\T");
    const std::uint32_t v = run.labels.at("\\V");
    // PB must hold T's address plus 2, PE must hold V's address plus 4, and L must hold V's own
    // address. So the first two items point into the middle of T and V.
    EXPECT_EQ(BytesAt(run, "\\PB", 4), AddressBytes(t + 2));
    EXPECT_EQ(BytesAt(run, "\\PE", 4), AddressBytes(v + 4));
    EXPECT_EQ(BytesAt(run, "\\L", 4), AddressBytes(v));
    // and what they point at
    EXPECT_EQ(BytesAt(run, "\\T", 4).substr(2), std::string("\x00\x02", 2));
    EXPECT_EQ(BytesAt(run, "\\V", 6).substr(4), std::string("\x00\x03", 2));
}

TEST(TypedConstProgramRun, ADumpRunShowsTheMainFrame)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndDump(ReadFixture("constdecl/typed_consts.pas"));
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    // The diagnostics of a dump run must include a section named global variables.
    EXPECT_NE(run.diagnostics.find("global variables"), std::string::npos) << run.diagnostics;
}

// The negated bound of an index wraps at 32 bits: -M of the most negative
// constant is that constant again.
TEST(TypedConstProgram, ANegatedIndexBoundWraps)
{
    const CompileOutcome outcome = CompileSource(
        "PROGRAM P;\r\nCONST M = -2147483647 - 1;\r\n  A: ARRAY [-M..-M] OF INTEGER = (7);\r\nBEGIN\r\nEND.\r\n");
    EXPECT_TRUE(outcome.finished) << outcome.asmText;
    // M is -2147483648, so -M wraps back to M. The array then has one element, emitted under \A as
    // the word 7.
    EXPECT_NE(outcome.asmText.find("\\A:\tdw\th'0007\r\n"), std::string::npos) << outcome.asmText;
}

}  // namespace
