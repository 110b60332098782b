// The IF passes on buffered lines: the reload after an IF without ELSE, and
// the single line that both branches begin with when the test has loaded it
// already.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "ifpasses.h"

namespace {

struct IfCase {
    const char* name;
    const char* lines;
    const char* after;  // nullptr: unchanged
};

class IfPassesTest : public BufferLinesFixture {
protected:
    // The search for an earlier load stops above line 2: two lines of the
    // routine's entry come first.
    void CheckReloads(const IfCase& row, int a)
    {
        const std::string head = "\\P|mov.l|fp|@-sp\n|mov.l|sp|fp\n";
        Fill(head + row.lines);
        ReplaceThenReloads(a + 2);
        EXPECT_EQ(Buffered(), head + (row.after != nullptr ? row.after : row.lines)) << row.name;
    }

    // The test is lines 0 .. tStart-1; the THEN code begins at tStart, the
    // ELSE code at eStart.
    void CheckHoist(const IfCase& row, int tStart, int eStart)
    {
        Fill(row.lines);
        TBranchMarker elseMarker;
        elseMarker.Line = eStart;
        TBranchMarker thenMarker;
        thenMarker.Line = tStart;
        thenMarker.Next = &elseMarker;
        HoistCommonBranchCode(&thenMarker, 0, tStart - 1, 0);
        EXPECT_EQ(Buffered(), row.after != nullptr ? row.after : row.lines) << row.name;
    }
};

// The test ends at row 3; the THEN code, from row 4, reloads the shift
// count that the test left in r1.
TEST_F(IfPassesTest, AReloadWhoseFlagsAreReadStaysAsAMove)
{
    const IfCase rows[] = {
        {"a shift loop tests the count behind a jump",
         "|mov.w|@(-8,fp)|r0\n|mov.w|@(-6,fp)|r1\n|cmp.w|r1|r0\n|bge|$3|\n"
         "|mov.w|@(-10,fp)|r0\n|mov.w|@(-6,fp)|r1\n|bra|$7|\n"
         "$6|shlr.w|#1|r0\n|dec.w|#1|r1\n$7|bne|$6|\n|mov.w|r0|@(-12,fp)\n",
         "|mov.w|@(-8,fp)|r0\n|mov.w|@(-6,fp)|r1\n|cmp.w|r1|r0\n|bge|$3|\n"
         "|mov.w|@(-10,fp)|r0\n|mov.w|r1|r1\n|bra|$7|\n"
         "$6|shlr.w|#1|r0\n|dec.w|#1|r1\n$7|bne|$6|\n|mov.w|r0|@(-12,fp)\n"},
        {"nothing reads the flags: the reload goes",
         "|mov.w|@(-8,fp)|r0\n|mov.w|@(-6,fp)|r1\n|cmp.w|r1|r0\n|bge|$3|\n"
         "|mov.w|@(-6,fp)|r1\n|mov.w|r1|@(-12,fp)\n",
         "|mov.w|@(-8,fp)|r0\n|mov.w|@(-6,fp)|r1\n|cmp.w|r1|r0\n|bge|$3|\n"
         "|nop||\n|mov.w|r1|@(-12,fp)\n"},
    };
    for (const auto& row : rows)
        CheckReloads(row, 4);
}

// Both branches begin with the display load that the test also makes; the
// test's first line reads r0, so the load cannot move in front of it.
TEST_F(IfPassesTest, TheBranchesDropTheirLoadOnlyWhenEveryWayPassesTheTestsLoad)
{
    const IfCase rows[] = {
        {"the load comes before every branch of the test",
         "|mov.l|@(-4,fp)|r0\n|mov.w|@(-6,r0)|r1\n|cmp.w|#1|r1\n|ble|$3|\n"
         "|mov.l|@(-4,fp)|r0\n|mov.w|r1|@(-10,r0)\n|bra|$7|\n"
         "$3|mov.l|@(-4,fp)|r0\n|mov.w|@(-8,r0)|r1\n|mov.w|r1|@(-12,r0)\n|bra|$7|\n",
         "|mov.l|@(-4,fp)|r0\n|mov.w|@(-6,r0)|r1\n|cmp.w|#1|r1\n|ble|$3|\n"
         "|nop||\n|mov.w|r1|@(-10,r0)\n|bra|$7|\n"
         "$3|nop||\n|mov.w|@(-8,r0)|r1\n|mov.w|r1|@(-12,r0)\n|bra|$7|\n"},
        {"a branch before the load lands on it",
         "|mov.w|r0|@(-20,fp)\n|mov.w|@(-6,fp)|r1\n|bne|$5|\n|inc.w|#1|r1\n"
         "$5|mov.l|@(-4,fp)|r0\n|mov.w|@(-8,r0)|r2\n|cmp.w|r2|r1\n|ble|$3|\n"
         "|mov.l|@(-4,fp)|r0\n|mov.w|r1|@(-10,r0)\n|bra|$7|\n"
         "$3|mov.l|@(-4,fp)|r0\n|mov.w|r1|@(-12,r0)\n|bra|$7|\n",
         "|mov.w|r0|@(-20,fp)\n|mov.w|@(-6,fp)|r1\n|bne|$5|\n|inc.w|#1|r1\n"
         "$5|mov.l|@(-4,fp)|r0\n|mov.w|@(-8,r0)|r2\n|cmp.w|r2|r1\n|ble|$3|\n"
         "|nop||\n|mov.w|r1|@(-10,r0)\n|bra|$7|\n"
         "$3|nop||\n|mov.w|r1|@(-12,r0)\n|bra|$7|\n"},
        // AND: the first conjunct jumps to the ELSE code before the load.
        {"the test jumps to the false label before the load",
         "|mov.w|r0|@(-20,fp)\n|mov.b|\\TC|r2\n|cmp.b|#4|r2\n|bcs|$3|\n"
         "|mov.l|@(-4,fp)|r0\n|mov.l|@(-8,r0)|r1\n|ble|$3|\n"
         "|mov.l|@(-4,fp)|r0\n|mov.b|@(-9,r0)|r1\n|mov.b|r1|@(-12,r0)\n|bra|$7|\n"
         "$3|mov.l|@(-4,fp)|r0\n|mov.w|@(-14,r0)|r1\n|mov.w|r1|@(-16,r0)\n|bra|$7|\n",
         nullptr},
        // OR: the first disjunct jumps to the THEN code before the load.
        {"the test jumps to the THEN label before the load",
         "|mov.w|r0|@(-20,fp)\n|cmp.w|r0|r0\n|beq|$4|\n"
         "|mov.l|@(-4,fp)|r0\n|mov.w|@(-6,r0)|r1\n|mov.w|@(-8,r0)|r2\n|cmp.w|r2|r1\n|beq|$3|\n"
         "$4|mov.l|@(-4,fp)|r0\n|mov.w|@(-12,r0)|r1\n|mov.w|r1|@(-10,r0)\n|bra|$7|\n"
         "$3|mov.l|@(-4,fp)|r0\n|mov.w|@(-6,r0)|r1\n|mov.w|r1|@(-16,r0)\n|bra|$7|\n",
         nullptr},
    };
    CheckHoist(rows[0], 4, 7);
    CheckHoist(rows[1], 8, 11);
    CheckHoist(rows[2], 7, 11);
    CheckHoist(rows[3], 8, 12);
}

}  // namespace
