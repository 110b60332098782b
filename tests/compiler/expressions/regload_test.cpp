// Register loads: immediates reused from buffered loads and clears only
// while nothing changed the register, immediates cut to their size,
// constant shifts with their shortcuts and step widths, and which trees
// make calls.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "regload.h"

namespace {

class RegLoad : public BufferLinesFixture {
protected:
    void SetUp() override
    {
        BufferLinesFixture::SetUp();
        Work.CpuIs2000 = false;
        Work.PendingLabel.clear();
    }
    void TearDown() override
    {
        Work.CpuIs2000 = false;
        Work.PendingLabel.clear();
        BufferLinesFixture::TearDown();
    }

    // A fresh buffer, pool and label state for the next case.
    void Reset()
    {
        TearDown();
        SetUp();
    }

    // The buffered lines from line n on.
    std::string LinesFrom(int n) const
    {
        std::string all = Buffered();
        std::size_t at = 0;
        for (int i = 0; i < n && at != std::string::npos; ++i)
            at = all.find('\n', at) + 1;
        return all.substr(at);
    }
};

// A first line that no walk examines, then the lines of the case.
constexpr const char* Lead = "|mov.l|@(8,fp)|r5\n";

struct ImmediateCase {
    const char* name;
    const char* before;     // buffered lines after Lead
    int size;
    const char* immediate;
    const char* reg;        // the register handed back
    const char* emitted;    // the lines added
};

TEST_F(RegLoad, ImmediatesComeFromLoadsNothingChangedSince)
{
    const ImmediateCase cases[] = {
        {"fresh load", "", 2, "#5", "r0", "|mov.w|#5|r0\n"},
        {"same load again", "|mov.w|#5|r1\n|mov.w|r1|@(-2,fp)\n", 2, "#5", "r1", ""},
        {"a compare only reads", "|mov.w|#5|r1\n|cmp.w|#3|r1\n", 2, "#5", "r1", ""},
        {"other size", "|mov.w|#5|r1\n", 1, "#5", "r0", "|mov.b|#5|r0\n"},
        {"written after", "|mov.w|#5|r1\n|mov.w|@(-2,fp)|r1\n", 2, "#5", "r0", "|mov.w|#5|r0\n"},
        // x := 5; y := -x: the register no longer holds 5.
        {"negated", "|mov.w|#5|r1\n|mov.w|r1|@(-2,fp)\n|neg.w|r1|\n", 2, "#5", "r0", "|mov.w|#5|r0\n"},
        {"inverted", "|mov.w|#5|r1\n|not.w|r1|\n", 2, "#5", "r0", "|mov.w|#5|r0\n"},
        {"extended", "|mov.w|#300|r1\n|extu.w|r1|\n", 2, "#300", "r0", "|mov.w|#300|r0\n"},
        {"stepped", "|mov.l|#7|r1\n|mov.w|@r1+|r2\n", 4, "#7", "r0", "|mov.l|#7|r0\n"},
        {"called", "|mov.w|#5|r1\n|bsr|\\div|\n", 2, "#5", "r0", "|mov.w|#5|r0\n"},
        {"jumped to subroutine", "|mov.w|#5|r1\n|jsr|@r3|\n", 2, "#5", "r0", "|mov.w|#5|r0\n"},
        {"labelled line between", "|mov.w|#5|r1\n$1|mov.w|r1|@(-2,fp)\n", 2, "#5", "r0",
         "|mov.w|#5|r0\n"},
        {"cut to a byte", "", 1, "#300", "r0", "|mov.b|#44|r0\n"},
        {"cut to a word", "", 2, "#65537", "r0", "|mov.w|#1|r0\n"},
        {"negative stays", "", 1, "#-1", "r0", "|mov.b|#-1|r0\n"},
        {"long keeps the value", "", 4, "#70000", "r0", "|mov.l|#70000|r0\n"},
        {"reuse of the cut value", "|mov.b|#44|r1\n", 1, "#300", "r1", ""},
    };
    for (const ImmediateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Fill(std::string(Lead) + c.before);
        const int before = Work.LineCount;
        TOperandText reg;
        LoadImmediateToRegister(c.size, c.immediate, reg);
        EXPECT_EQ(reg.str(), c.reg);
        EXPECT_EQ(LinesFrom(before), c.emitted);
        EXPECT_EQ(Work.RegPool[RegisterNumber(reg)].InUse, 1);
    }
}

TEST_F(RegLoad, AHeldRegisterIsNotHandedOutTwice)
{
    // The register still holds an operand (in use, or locked by the operator
    // that waits for it): the caller could overwrite it.
    for (bool lock : {false, true}) {
        Reset();
        Fill(std::string(Lead) + "|mov.w|#5|r1\n");
        Work.RegPool[1].InUse = 1;
        Work.RegPool[1].Locked = lock ? 1 : 0;
        TOperandText reg;
        LoadImmediateToRegister(2, "#5", reg);
        EXPECT_EQ(reg.str(), "r0");
    }
}

TEST_F(RegLoad, NoReuseWhileALabelIsPending)
{
    Fill(std::string(Lead) + "|mov.w|#5|r1\n");
    Work.PendingLabel = "$3";
    TOperandText reg;
    FindZeroedRegister("#0", 2, reg);
    EXPECT_EQ(reg.str(), "");
    LoadImmediateToRegister(2, "#5", reg);
    EXPECT_EQ(reg.str(), "r0");
    EXPECT_EQ(LinesFrom(2), "$3|mov.w|#5|r0\n");
}

struct ZeroCase {
    const char* name;
    const char* lines;      // buffered from line 0
    const char* immediate;
    int size;
    const char* reg;
    const char* clearOpcode;    // line 1's opcode afterwards
};

TEST_F(RegLoad, ClearedRegistersServeZero)
{
    const ZeroCase cases[] = {
        {"word clear", "|xor.w|r2|r2\n|mov.w|r2|@(-2,fp)\n", "#0", 2, "r2", "xor.w"},
        {"widened for a long", "|xor.w|r2|r2\n|mov.w|r2|@(-2,fp)\n", "#0", 4, "r2", "xor.l"},
        {"long clear for a byte", "|xor.l|r2|r2\n", "#0", 1, "r2", "xor.l"},
        {"byte clear for a byte", "|xor.b|r2|r2\n", "#0", 1, "r2", "xor.b"},
        // A byte clear leaves the upper bits as they were.
        {"byte clear for a word", "|xor.b|r2|r2\n", "#0", 2, "", "xor.b"},
        {"call since", "|xor.w|r2|r2\n|bsr|\\mul|\n", "#0", 4, "", "xor.w"},
        {"written since", "|xor.w|r2|r2\n|mov.w|@(-2,fp)|r2\n", "#0", 2, "", "xor.w"},
        {"incremented since", "|xor.w|r2|r2\n|inc.w|#1|r2\n", "#0", 2, "", "xor.w"},
        {"labelled line between", "|xor.w|r2|r2\n$1|mov.w|r2|@(-2,fp)\n", "#0", 2, "", "xor.w"},
        {"not a zero", "|xor.w|r2|r2\n", "#5", 2, "", "xor.w"},
        {"xor of two registers", "|xor.w|r1|r2\n", "#0", 2, "", "xor.w"},
        {"nothing before", "|mov.w|@(-2,fp)|r1\n", "#0", 2, "", "mov.w"},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Fill(std::string(Lead) + c.lines);
        TOperandText reg;
        FindZeroedRegister(c.immediate, c.size, reg);
        EXPECT_EQ(reg.str(), c.reg);
        EXPECT_EQ(Line(1).Opcode.str(), c.clearOpcode);
    }
    // The clear at line 0 is not taken.
    Reset();
    Fill("|xor.w|r2|r2\n|mov.w|r2|@(-2,fp)\n");
    TOperandText reg;
    FindZeroedRegister("#0", 2, reg);
    EXPECT_EQ(reg.str(), "");
}

struct ShiftCase {
    const char* name;
    bool h8s;
    const char* before;     // the last buffered line (after Lead)
    const char* opcode;
    std::int64_t count;
    std::string lines;      // the lines from the one after Lead on
};

std::string Repeat(const std::string& line, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += line;
    return text;
}

TEST_F(RegLoad, ShiftsByAConstant)
{
    const std::string up = "|mov.l|r1|@-sp\n|mov.w|@sp|r1\n|adds|#4|sp\n|extu.l|r1|\n";
    const std::string top = "|mov.l|r1|@-sp\n|mov.b|@sp|r1\n|adds|#4|sp\n|and.l|#255|r1\n";
    const ShiftCase cases[] = {
        {"none", false, "", "shll.w", 0, ""},
        {"three steps", false, "", "shal.w", 3, Repeat("|shal.w|#1|r1\n", 3)},
        {"upper word", false, "", "shlr.l", 20, (up + Repeat("|shlr.l|#1|r1\n", 4))},
        {"upper word, H8S", true, "", "shlr.l", 20, (up + Repeat("|shlr.l|#2|r1\n", 2))},
        {"upper word only", false, "", "shlr.l", 16, up},
        {"top byte", false, "", "shlr.l", 27, (top + Repeat("|shlr.l|#1|r1\n", 3))},
        {"no shortcut by 8 for a long", false, "", "shlr.l", 8, Repeat("|shlr.l|#1|r1\n", 8)},
        {"no shortcut arithmetic", false, "", "shar.l", 16, Repeat("|shar.l|#1|r1\n", 16)},
        {"odd count on the H8S", true, "", "shll.w", 7, "|shll.w|#1|r1\n|shll.w|#2|r1\n|shll.w|#2|r1\n|shll.w|#2|r1\n"},
        {"high byte loaded", false, "|mov.w|@(-2,fp)|r1\n", "shlr.w", 8, "|mov.b|@(-2,fp)|r1\n|extu.w|r1|\n"},
        {"high byte then more", false, "|mov.w|@(-2,fp)|r1\n", "shlr.w", 10,
         "|mov.b|@(-2,fp)|r1\n|extu.w|r1|\n|shlr.w|#1|r1\n|shlr.w|#1|r1\n"},
        {"loaded into another register", false, "|mov.w|@(-2,fp)|r2\n", "shlr.w", 8,
         ("|mov.w|@(-2,fp)|r2\n" + Repeat("|shlr.w|#1|r1\n", 8))},
        {"not loaded from memory", false, "|mov.w|r2|r1\n", "shlr.w", 8,
         ("|mov.w|r2|r1\n" + Repeat("|shlr.w|#1|r1\n", 8))},
        // A byte load through @r2+ would step r2 by one, not two.
        {"auto-increment source", false, "|mov.w|@r2+|r1\n", "shlr.w", 8,
         ("|mov.w|@r2+|r1\n" + Repeat("|shlr.w|#1|r1\n", 8))},
        // Counts outside the width give the width's lines, no more.
        {"count above the width", false, "", "shll.w", 100000000, Repeat("|shll.w|#1|r1\n", 16)},
        {"negative count", false, "", "shar.b", -3, Repeat("|shar.b|#1|r1\n", 8)},
        {"long count above the width", true, "", "shll.l", 40, Repeat("|shll.l|#2|r1\n", 16)},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Work.CpuIs2000 = c.h8s;
        Fill(std::string(Lead) + c.before);
        EmitShiftByConstant(c.opcode, "r1", c.count);
        EXPECT_EQ(LinesFrom(1), c.lines);
    }
}

TEST_F(RegLoad, HighByteShortcutNotAcrossAPendingLabel)
{
    // Another path reaches the label with its own value in r1.
    Fill(std::string(Lead) + "|mov.w|@(-2,fp)|r1\n");
    Work.PendingLabel = "$4";
    EmitShiftByConstant("shlr.w", "r1", 8);
    EXPECT_EQ(Line(1).Opcode.str(), "mov.w");
    EXPECT_EQ(Line(2).Label.str(), "$4");
    EXPECT_EQ(Work.LineCount, 10);
}

} // namespace
