// Whole compilations compared byte for byte with their expected ".asm" files.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"

namespace {

// Pairs a source fixture with its expected assembly file; the test looks up both names under the
// "blocks/" fixture directory.
struct GoldenCase {
    const char* source;     // in fixtures/blocks
    const char* expected;
    // Makes gtest name a failing case by its source file instead of dumping the struct's bytes.
    friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.source; }
};

class GoldenFile : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFile, CompilesToTheExpectedBytes)
{
    const GoldenCase& c = GetParam();
    const CompileOutcome outcome = CompileSource(ReadFixture(std::string("blocks/") + c.source));
    EXPECT_TRUE(outcome.finished);
    // Both checks are EXPECT, so a compilation that stops early still shows how its text differs
    // from the expected file.
    EXPECT_EQ(outcome.asmText, ReadFixture(std::string("blocks/") + c.expected));
}

INSTANTIATE_TEST_SUITE_P(Blocks, GoldenFile,
                         ::testing::Values(GoldenCase{"program_plain.pas", "program_plain.asm"},
                                           GoldenCase{"program_memory.pas", "program_memory.asm"},
                                           GoldenCase{"unit_lcd.pas", "unit_lcd.asm"},
                                           GoldenCase{"routine_headings.pas", "routine_headings.asm"}));

}  // namespace
