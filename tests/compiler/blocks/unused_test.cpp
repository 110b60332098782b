// The ";#UNUSED" listing of {$U+}.

#include <gtest/gtest.h>

#include <string>

#include "blocks_harness.h"
#include "buffer.h"
#include "emitter.h"
#include "compile_helper.h"
#include "unused.h"

namespace {

// Tests ListUnusedSymbol and ListUnusedSymbols. With Work.ListUnused set, they write one
// ";#UNUSED" line per unused symbol and count each line as one warning. The tag follows the
// symbol's kind: interrupt procedures share PRC, and types, typed constants and named variables
// are not listed. Symbols marked as used or numbered 0 are skipped, and nothing at all is written
// while the switch is off. A whole tree is listed in post order after lines that are already
// buffered; in a full compile, the main block's list comes after its rts and before the
// end-of-code equ.
struct UnusedCase {
    TSymbolKind kind;
    const char* line;   // empty: not listed
};

class UnusedSymbol : public ::testing::TestWithParam<UnusedCase> {};

TEST_P(UnusedSymbol, IsListedWithTheTagOfItsKind)
{
    SourceSession session("BEGIN");
    Work.ListUnused = true;
    const TSymbolKind kind = GetParam().kind;
    // Parameters need their own helper; every kind uses the name COUNT and number 40, so a listed
    // line ends in "COUNT.40".
    ListUnusedSymbol(kind == skParameter ? DeclareTestParameter("COUNT", 40) : DeclareTestSymbol("COUNT", kind, 40));
    const std::string expected = GetParam().line;
    EXPECT_EQ(session.Asm(), expected.empty() ? "" : expected + "\r\n");
    // An unlisted kind must add no warning, so the line count and the warning count match.
    EXPECT_EQ(Work.WarningCount, expected.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, UnusedSymbol,
                         ::testing::Values(UnusedCase{skConstant, ";#UNUSED CST: COUNT.40"},
                                           UnusedCase{skVariable, ";#UNUSED VAR: COUNT.40"},
                                           UnusedCase{skParameter, ";#UNUSED PRM: COUNT.40"},
                                           UnusedCase{skField, ";#UNUSED FLD: COUNT.40"},
                                           UnusedCase{skProcedure, ";#UNUSED PRC: COUNT.40"},
                                           UnusedCase{skFunction, ";#UNUSED FUN: COUNT.40"},
                                           UnusedCase{skInterruptProc, ";#UNUSED PRC: COUNT.40"},
                                           UnusedCase{skType, ""},
                                           UnusedCase{skTypedConst, ""},
                                           UnusedCase{skNamedVar, ""}));

TEST(UnusedListing, SkipsUsedAndPredefinedSymbolsAndNeedsTheSwitch)
{
    SourceSession session("BEGIN");
    Work.ListUnused = true;
    TSymbol* used = DeclareTestSymbol("USED", skVariable, 3);
    used->Used = 1;
    ListUnusedSymbol(used);
    // Number 0 marks a predefined symbol, which is skipped even though its Used field is never
    // set.
    ListUnusedSymbol(DeclareTestSymbol("PREDEF", skVariable, 0));
    Work.ListUnused = false;
    // With the switch off, even an unused user symbol writes nothing.
    ListUnusedSymbol(DeclareTestSymbol("QUIET", skVariable, 3));
    EXPECT_EQ(session.Asm(), "");
    EXPECT_EQ(Work.WarningCount, 0);
}

TEST(UnusedListing, ListsATreeInPostOrderAfterTheLastBufferedLine)
{
    SourceSession session("BEGIN");
    Work.ListUnused = true;
    // Going by names, M becomes the root with D and T under it and A under D, so post order gives
    // A, D, T, M.
    DeclareTestSymbol("M", skVariable, 5);
    DeclareTestSymbol("D", skVariable, 6);
    DeclareTestSymbol("T", skVariable, 7);
    DeclareTestSymbol("A", skVariable, 8);
    // Buffered ahead of the listing, so the expected text proves the unused lines follow the last
    // buffered line.
    EmitInstruction("rts", "", "");
    ListUnusedSymbols(Work.SymbolTrees[1]);
    // Without the flush, the buffered rts and listing would not reach session.Asm().
    FlushLines();
    EXPECT_EQ(session.Asm(),
              "\trts\r\n;#UNUSED VAR: A.8\r\n;#UNUSED VAR: D.6\r\n;#UNUSED VAR: T.7\r\n"
              ";#UNUSED VAR: M.5\r\n");
    EXPECT_EQ(Work.WarningCount, 4);
}

TEST(UnusedListing, MainBlockListsItsLevelAfterTheExitCode)
{
    // AA is used by the subrange S, so only CC and BB are listed; the types E and S are never
    // listed. Post order under BB gives CC before BB, and the closing warning count is 2.
    const CompileOutcome outcome = CompileSource(
        "{$U+}\r\nPROGRAM P;\r\nTYPE E = (BB, AA, CC);\r\n  S = AA..AA;\r\nBEGIN\r\nEND.\r\n");
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    EXPECT_NE(outcome.asmText.find("\trts\r\n;#UNUSED CST: CC.3\r\n;#UNUSED CST: BB.3\r\n"
                                   "\\eoc\tequ\t($+1)/2*2\r\n; (# Warning) 2\r\n"),
              std::string::npos)
        << outcome.asmText;
}

}  // namespace
