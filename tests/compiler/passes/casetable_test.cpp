// The match of a call table on a dispatch stored straight into the buffer:
// each precondition that keeps the jump table is a row.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "casepasses.h"

namespace {

// Two arms that each call a routine and leave to $61, the ELSE part's arm
// $82 that calls P0, and the dispatch at $60 with its table at $83.
constexpr const char* Arms =
    "|sub.l|#4|sp\n|bra|$60|\n"
    "$72|bsr|P1.4|\n|bra|$61|\n"
    "$74|bsr|P2.5|\n|bra|$61|\n"
    "$82|bsr|P0.3|\n|bra|$61|\n";
constexpr const char* Dispatch =
    "$60|mov.w|@(-6,fp)|r0\n|exts.l|r0|\n|sub.l|#1|r0\n|blt|$82|\n|cmp.l|#1|r0\n|bhi|$82|\n"
    "|shal.l|#1|r0\n|shal.l|#1|r0\n|mov.l|@($83,r0)|r0\n|jmp|@r0|\n|org|($+1)/2*2|\n$83|dl| $72, $74|\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

class CaseTableLines : public BufferLinesFixture {};

TEST_F(CaseTableLines, JumpTablesThatStayJumpTables)
{
    using M = TCaseTableMismatch;
    const std::string withElse = std::string(Arms) + Dispatch;
    const struct {
        M why;
        const char* what;
        std::string lines;
    } cases[] = {
        {M::None, "every arm calls one routine and leaves", withElse},
        {M::NoIndexedJump, "the jump goes through another register", Replaced(withElse, "@r0|", "@r1|")},
        {M::NoTable, "no alignment in front of the table", Replaced(withElse, "|org|($+1)/2*2|\n", "")},
        {M::NotCallTable, "an arm stores after its call",
         Replaced(withElse, "$74|bsr|P2.5|\n", "$74|bsr|P2.5|\n|mov.w|r0|@(-2,fp)\n")},
        {M::NotCallTable, "an arm leaves elsewhere",
         Replaced(withElse, "$74|bsr|P2.5|\n|bra|$61|", "$74|bsr|P2.5|\n|bra|$62|")},
        {M::NoRangeTests, "the high test goes elsewhere", Replaced(withElse, "|bhi|$82|", "|bhi|$61|")},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        const std::string before = Buffered();
        TCaseArm elseArm{nullptr, "$82", 6, {}};
        TCaseArm second{&elseArm, "$74", 4, {}};
        TCaseArm first{&second, "$72", 2, {}};
        TCallTable shape;
        EXPECT_EQ(static_cast<int>(MatchCallTable(&first, &elseArm, "$60", shape)), static_cast<int>(c.why))
            << c.what;
        EXPECT_EQ(Buffered(), before) << c.what;
        if (c.why == M::None) {
            EXPECT_EQ(shape.Exit.str(), "$61");
            EXPECT_EQ(first.RoutineName.str(), "P1.4");
            EXPECT_EQ(elseArm.RoutineName.str(), "P0.3");
        }
    }

    // Without ELSE, the code after the calls must come after the dispatch.
    const std::string noElse =
        Replaced(Replaced(std::string(Arms) + Dispatch, "|blt|$82|", "|blt|$61|"), "|bhi|$82|", "|bhi|$61|");
    for (const bool exitInFront : {false, true}) {
        Fill(exitInFront ? Replaced(noElse, "|sub.l|#4|sp\n", "$61|sub.l|#4|sp\n") : noElse);
        TCaseArm second{nullptr, "$74", 4, {}};
        TCaseArm first{&second, "$72", 2, {}};
        TCallTable shape;
        EXPECT_EQ(MatchCallTable(&first, nullptr, "$60", shape), exitInFront ? M::ExitInFront : M::None);
    }
}

}  // namespace
