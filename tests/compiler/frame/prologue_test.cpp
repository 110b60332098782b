// The program heading and the lines before the code: equ lines, vector line,
// start-up code, banner and date, byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "buffer.h"
#include "compile_helper.h"
#include "driver.h"
#include "labels.h"
#include "predefined.h"
#include "prologue.h"
#include "symbols.h"
#include "workdef.h"

namespace {

// SOURCE_DATE_EPOCH set for the life of the object, the fixed one after it.
class EpochOverride {
public:
    // The final argument 1 replaces any value already set; the date tests set the epoch here and
    // then check the text that DateTimeText gives.
    explicit EpochOverride(const char* epoch) { setenv("SOURCE_DATE_EPOCH", epoch, 1); }
    // Puts back FixedSourceDateEpoch, not the earlier value, so every later test sees the fixed
    // date.
    ~EpochOverride() { setenv("SOURCE_DATE_EPOCH", FixedSourceDateEpoch, 1); }
};

// Turns a compile outcome into the one error number that the bad-heading cases compare against.
int ReportedError(const CompileOutcome& outcome)
{
    return ReportedErrorNumber(outcome.messages);
}

// Start-up lines written straight through the emitter into an output file,
// with the {$M} texts set as the directive would leave them.
class StartupLines : public ::testing::Test {
protected:
    // Each test starts from a reset compiler with keywords and predefined identifiers declared; a
    // FileDepth of -1 means no source file is open.
    void SetUp() override
    {
        PrepareCompileEnvironment();
        ResetCompiler();
        InitKeywords();
        DeclarePredefined();
        Work.ScopeLevel = 1;
        Work.ProgramLabel = "\\TEST";
        Work.FileDepth = -1;
        output_ = folder_.Path() + "test.asm";
        // Binary mode keeps the CRLF line ends untranslated, so the fixture comparison is byte for
        // byte.
        Work.OutputFile = std::fopen(output_.c_str(), "wb");
        ASSERT_NE(Work.OutputFile, nullptr);
    }

    void TearDown() override
    {
        ReleaseCompilation();
        // Written() may already have closed the file and set the pointer to null, so only a file
        // still open is closed here.
        if (Work.OutputFile != nullptr)
            std::fclose(Work.OutputFile);
        Work.OutputFile = nullptr;
    }

    // The file's bytes once the buffered start-up code has been flushed.
    std::string Written()
    {
        // The start-up code is held in a buffer, so without this flush the file would lack it.
        FlushLines();
        // Closing flushes stdio's own buffer before the read, and the null pointer keeps TearDown
        // from closing the file a second time.
        std::fclose(Work.OutputFile);
        Work.OutputFile = nullptr;
        return folder_.Read("test.asm");
    }

    TempFolder folder_;
    std::string output_;
};

TEST(DateTimeText, ShortDateBlankAndTimeOfDay)
{
    PrepareCompileEnvironment();
    // Both epochs fall on the same day: the first is midnight, with the hour written as "0"
    // without a leading zero, and the second is 47109 seconds later (13*3600 + 5*60 + 9), giving
    // 13:05:09.
    const std::pair<const char*, const char*> cases[] = {
        {"1409011200", "2014/08/26 0:00:00"},
        {"1409058309", "2014/08/26 13:05:09"},
    };
    for (const auto& [epoch, expected] : cases) {
        // The destructor runs at the end of each iteration, so the fixed epoch is back in place
        // before the next case.
        EpochOverride fixed(epoch);
        String64 text;
        DateTimeText(text);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(StartupLines, ByteForByteWithAndWithoutMemoryValues)
{
    struct Case {
        const char* heap;
        const char* stack;
        const char* pc;
        const char* fixture;
    };
    const Case cases[] = {
        {"", "", "", "prologue/no_memory_values.asm"},
        {"", "h'00ffef00", "", "prologue/stack_only.asm"},
        {"h'00ffe000", "h'00ffef00", "h'00001000", "prologue/all_memory_values.asm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Written() closed the previous file, so each case needs a fresh compiler and a new output
        // file.
        TearDown();
        SetUp();
        // An empty text means the {$M} directive gave no value.
        Work.HeapText = c.heap;
        Work.StackText = c.stack;
        Work.PcText = c.pc;
        EmitStartup();
        EmitBanner(true);
        EXPECT_EQ(Written(), ReadFixture(c.fixture));
    }
}

TEST_F(StartupLines, NoStackValueMeansNoStackConstant)
{
    EmitStartup();
    // With no heap value, the heap becomes the end of code rounded up to an even address, which is
    // what (x+1)/2*2 does in integer arithmetic.
    EXPECT_EQ(Work.HeapText, "(\\eoc+1)/2*2");
    EXPECT_EQ(Work.RamEquLine, "\\ram\tequ\t(\\eoc+1)/2*2");
    EXPECT_TRUE(Work.StackEquLine.empty());
    EXPECT_EQ(LookupScopeLevels(AnyKind, "STACK"), nullptr);
    Written();
}

TEST_F(StartupLines, StackValueBecomesTheLongintConstantStack)
{
    // A stale equ line from before must be replaced, not kept.
    Work.StackEquLine = "left over";
    Work.StackText = "h'00ffef00";
    EmitStartup();
    EXPECT_EQ(Work.StackEquLine, "\\stack\tequ\th'00ffef00");
    // The h' prefix of the {$M} text is rewritten in $ form.
    EXPECT_EQ(Work.StackText, "$00ffef00");
    const TSymbol* stack = LookupScopeLevels(AnyKind, "STACK");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Kind, skConstant);
    EXPECT_EQ(stack->SymType, Work.LongintType);
    EXPECT_EQ(stack->Value.IntValue, 0x00ffef00);
    Written();
}

TEST_F(StartupLines, UnitBannerHasNoDateLabelAndCountsTheQuotedText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1409011200", "\tdb\t28,\"compiled: 2014/08/26 0:00:00\"\r\n"},
        {"1409058309", "\tdb\t29,\"compiled: 2014/08/26 13:05:09\"\r\n"},
    };
    for (const auto& [epoch, dateLine] : cases) {
        TearDown();
        SetUp();
        EpochOverride fixed(epoch);
        // Setting the flag beforehand shows that the unit banner clears it.
        Work.OddAddress = true;
        EmitBanner(false);
        EXPECT_FALSE(Work.OddAddress);
        // The count is the length of the quoted text: "compiled: " (10) + "2014/08/26" (10) + a
        // blank (1) + "0:00:00" (7) = 28, and the two-digit hour gives 29.
        const std::string expected = std::string("\tdb\t\"TARVEL Ver 8.11  by Ostrand  Aug.26 2014\"\r\n") +
                                     dateLine + ";\r\n\torg\t($+15)/16*16\r\n";
        EXPECT_EQ(Written(), expected);
    }
}

TEST(ProgramHeading, ParametersAreSkippedAndTheLabelIsTheName)
{
    const CompileOutcome outcome = CompileSource("PROGRAM TEST(INPUT, OUTPUT);\r\nBEGIN\r\nEND.\r\n");
    // {$C+} copies the heading's line first.
    const std::string startup = "; PROGRAM TEST(INPUT, OUTPUT);\r\n" + ReadFixture("prologue/no_memory_values.asm");
    ASSERT_TRUE(outcome.asmWritten);
    EXPECT_EQ(outcome.asmText.substr(0, startup.size()), startup);
}

TEST(ProgramHeading, ErrorNumbersOfABadHeading)
{
    // A missing or non-name program name or parameter gives 41, a missing comma or parenthesis
    // gives 4, and a missing semicolon gives 1.
    const std::pair<const char*, int> cases[] = {
        {"PROGRAM ;", 41},
        {"PROGRAM 12;", 41},
        {"PROGRAM T(;", 41},
        {"PROGRAM T(A,);", 41},
        {"PROGRAM T(A B);", 4},
        {"PROGRAM T(A;", 4},
        {"PROGRAM T BEGIN END.", 1},
        {"PROGRAM T(A) BEGIN END.", 1},
    };
    for (const auto& [source, error] : cases) {
        const CompileOutcome outcome = CompileSource(std::string(source) + "\r\n");
        EXPECT_FALSE(outcome.finished) << source;
        EXPECT_EQ(ReportedError(outcome), error) << source;
    }
}

TEST(ProgramHeading, StartupLinesStandBeforeTheMissingSemicolonReport)
{
    const CompileOutcome outcome = CompileSource("PROGRAM T BEGIN END.\r\n");
    // find returns npos for a missing text, and npos compares greater than any position, so the
    // two comparisons fail unless all three texts are present and in this order.
    const auto startup = outcome.asmText.find("\\ram\tequ\t(\\eoc+1)/2*2\r\n\tdl\tprogram,\\ram\r\n");
    const auto call = outcome.asmText.find("\tbsr\t\\T\r\n");
    const auto report = outcome.asmText.find("Error:1  ");
    ASSERT_NE(report, std::string::npos);
    EXPECT_LT(startup, call);
    EXPECT_LT(call, report);
}

} // namespace
