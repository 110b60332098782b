// Local labels, their counts, the pending label, the odd-address pad,
// placeholders and the look-backs over the buffer.

#include <string>

#include "../optimizer/buffer_lines.h"
#include "emit_fixture.h"
#include "emitter.h"
#include "labels.h"

namespace {

using LabelsTest = BufferLinesFixture;

// The first number handed out is 2. After ResetLabels, LabelHere takes the next number, makes it
// pending and buffers nothing.
TEST_F(LabelsTest, NumbersStartAtTwoAndLabelHereDefinesTheNextOne)
{
    EXPECT_EQ(NewLabelNumber(), 2);
    ResetLabels();
    TOperandText label;
    LabelHere(false, label);
    EXPECT_EQ(label, "$2");
    EXPECT_EQ(Work.PendingLabel, "$2");
    EXPECT_EQ(Work.LineCount, 0);
}

// A pending "$7" is returned as is, so no new number is drawn and the counter stays at 2.
TEST_F(LabelsTest, LabelHereGivesThePendingLabelWithoutDefiningAnother)
{
    DefineLabel(false, "$7");
    TOperandText label;
    LabelHere(false, label);
    EXPECT_EQ(label, "$7");
    EXPECT_EQ(Work.LabelCounter, 2);
    EXPECT_EQ(Work.LineCount, 0);
}

// A label cannot wait behind another, so "$5" is placed on a "nop". That line counts as both a
// placeholder line and an emitted line.
TEST_F(LabelsTest, ASecondLabelInARowPutsTheFirstOnACarrierNop)
{
    DefineLabel(false, "$5");
    DefineLabel(false, "$6");
    EXPECT_EQ(Buffered(), "$5|nop||\n");
    EXPECT_EQ(Work.PendingLabel, "$6");
    EXPECT_EQ(Work.PlaceholderLines, 1);
    EXPECT_EQ(Work.EmittedLines, 1);
    EmitInstruction("rts", "", "");
    EXPECT_EQ(Line(1).Label, "$6");
    EXPECT_TRUE(Work.PendingLabel.empty());
}

// With no use recorded, DefineLabelIfUsed places nothing. After one branch the label becomes
// pending. A repeat while it is pending only adds a use: the count becomes 2 and no line is
// buffered.
TEST_F(LabelsTest, DefineLabelIfUsedPlacesOnlyLabelsThatAreJumpedTo)
{
    DefineLabelIfUsed(false, "$3");
    EXPECT_TRUE(Work.PendingLabel.empty());
    EmitInstruction("bra", "$3", "");
    EXPECT_EQ(LabelRefCount("$3"), 1);
    DefineLabelIfUsed(false, "$3");
    EXPECT_EQ(Work.PendingLabel, "$3");
    DefineLabelIfUsed(false, "$3");     // already pending: one more use
    EXPECT_EQ(LabelRefCount("$3"), 2);
    EXPECT_EQ(Work.LineCount, 1);
}

// Both the label number (1000, and later 5000) and its count (300) go past 255. Each is stored
// exactly, and a neighbouring label stays at 0.
TEST_F(LabelsTest, CountsOfLabelsBeyond255AndAbove255NeitherOverrunNorWrap)
{
    for (int i = 0; i < 300; ++i)
        AddLabelRef("$1000");
    EXPECT_EQ(LabelRefCount("$1000"), 300);
    EXPECT_EQ(LabelRefCount("$999"), 0);
    Work.LabelCounter = 5000;
    TOperandText label;
    LabelHere(false, label);
    EXPECT_EQ(label, "$5000");
    DropLabelRef("$1000");
    EXPECT_EQ(LabelRefCount("$1000"), 299);
    DefineLabelIfUsed(false, "$1000");
    EXPECT_EQ(Work.PendingLabel, "$1000");
    ResetLabels();
    EXPECT_EQ(LabelRefCount("$1000"), 0);
}

// Only "$" names are counted, with -1 for anything else. LabelNumber reads the digits after "$" up
// to the first non-digit, so "$12x" gives 12 and "$x" gives 0.
TEST_F(LabelsTest, LabelRefCountReadsOnlyDollarLabels)
{
    AddLabelRef("$00");
    AddLabelRef("$12");
    EXPECT_EQ(LabelRefCount("$00"), 1);
    EXPECT_EQ(LabelRefCount("$12"), 1);
    EXPECT_EQ(LabelRefCount(""), -1);
    EXPECT_EQ(LabelRefCount("@12"), -1);
    EXPECT_EQ(LabelNumber("$12x"), 12);
    EXPECT_EQ(LabelNumber("$x"), 0);
}

// With two uses the label stays. Once one use remains, the label is cleared and that last use is
// dropped, leaving 0.
TEST_F(LabelsTest, DropSingleRefLabelClearsOnlyALabelUsedOnce)
{
    Store("$4", "rts");
    AddLabelRef("$4");
    AddLabelRef("$4");
    DropSingleRefLabel(0);
    EXPECT_EQ(Line(0).Label, "$4");
    DropLabelRef("$4");
    DropSingleRefLabel(0);
    EXPECT_TRUE(Line(0).Label.empty());
    EXPECT_EQ(LabelRefCount("$4"), 0);
}

// 32 characters fit the label field. A 33rd would be cut, so it raises ecTextWouldBeCut instead.
TEST_F(LabelsTest, ALabelThatWouldBeCutIsAnError)
{
    DefineLabel(false, "ABCDEFGHIJKLMNOPQRSTUVW.12345678");
    EXPECT_EQ(Work.PendingLabel, "ABCDEFGHIJKLMNOPQRSTUVW.12345678");
    Work.PendingLabel.clear();
    EXPECT_EQ(ErrorOf([] { DefineLabel(false, std::string(33, 'A')); }), ecTextWouldBeCut);
}

// The pad goes on its own "db 0" line because a string ends the previous line. The raw line moves
// onto the pad line. Placing "$4" then puts the pending "$3" on a "nop", and the odd-address flag
// is cleared.
TEST_F(LabelsTest, AnOddAddressIsPaddedBeforeALabelAndTheRawLinesFollowThePad)
{
    Store("", "db", "'abc'");  // a string ends the line: the pad cannot join it
    EmitRawLine("raw after data");
    DefineLabel(false, "$3");   // pending, no pad needed yet
    Work.OddAddress = true;
    DefineLabel(false, "$4");
    EXPECT_EQ(Buffered(), "|db|'abc'|\n|db|  0|\n$3|nop||\n");
    EXPECT_EQ(Line(0).RawLines, nullptr);
    ASSERT_NE(Line(1).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(1).RawLines), "raw after data");
    EXPECT_FALSE(Work.OddAddress);
    EXPECT_EQ(Work.PendingLabel, "$4");
}

// Before anything is buffered there is no line to pad after, so the odd-address flag is kept for
// later.
TEST_F(LabelsTest, NoPadOnAnEmptyBuffer)
{
    Work.OddAddress = true;
    DefineLabel(false, "$3");
    EXPECT_EQ(Work.LineCount, 0);
    EXPECT_TRUE(Work.OddAddress);
}

// Each marker is its character followed by the next label number. The "bcx" line carries the
// marker as both label and operand, so FindLabelledLine can locate it by index or return -1.
TEST_F(LabelsTest, APlaceholderCarriesItsMarkerAsLabelAndOperand)
{
    TOperandText marker;
    EmitPlaceholder('@', marker);
    EXPECT_EQ(marker, "@2");
    EmitPlaceholder('#', marker);
    EXPECT_EQ(marker, "#3");
    EXPECT_EQ(Buffered(), "@2|bcx|@2|\n#3|bcx|#3|\n");
    EXPECT_EQ(Work.PlaceholderLines, 2);
    EXPECT_EQ(FindLabelledLine("@2"), 0);
    EXPECT_EQ(FindLabelledLine("@9"), -1);
}

// With no call after the placeholder, it becomes a "nop" and the register keeps its name.
TEST_F(LabelsTest, APlaceholderWithoutACallAfterItBecomesANop)
{
    TOperandText marker;
    EmitPlaceholder('@', marker);
    EmitInstruction("mov.w", "#1", "r2");
    TOperandText reg = "r2";
    ResolvePlaceholder(marker, reg, false);
    EXPECT_EQ(Buffered(), "|nop||\n|mov.w|#1|r2\n");
    EXPECT_EQ(reg, "r2");
}

// A call follows, so the placeholder becomes a push of r0 and a pop is added after the call.
// Because r0 is locked, the value lands in r1, and the move width follows isLong. The buffer and
// pool are reset on each pass.
TEST_F(LabelsTest, APlaceholderWithACallAfterItSavesTheRegister)
{
    for (const bool isLong : {false, true}) {
        WriteAllLines();
        ClearRegisterPool();
        TOperandText marker;
        EmitPlaceholder('@', marker);
        EmitInstruction("bsr", "\\wrtlns", "");
        TOperandText reg = "r0";
        LockRegister("r0");
        ResolvePlaceholder(marker, reg, isLong);
        const std::string move = isLong ? "mov.l" : "mov.w";
        EXPECT_EQ(Buffered(), "|" + move + "|r0|@-sp\n|bsr|\\wrtlns|\n|" + move + "|@sp+|r1\n");
        EXPECT_EQ(reg, "r1");
    }
}

// A marker that is not found in the buffer raises ecPlaceholderGone.
TEST_F(LabelsTest, APlaceholderThatIsNoLongerBufferedIsAnError)
{
    TOperandText reg = "r0";
    EXPECT_EQ(ErrorOf([&] { ResolvePlaceholder("@5", reg, false); }), ecPlaceholderGone);
}

TEST_F(LabelsTest, SkipConditionalExitStepsOverABranchToTheExit)
{
    Fill("|add.w|r1|r2\n|bne|$3\n|bra|$00\n$3|rts");
    SetLabelCount("$3", 1);
    EXPECT_EQ(SkipConditionalExit(3), 0);
    // A second branch to $3 (an earlier conjunct's) brings other flags.
    SetLabelCount("$3", 2);
    EXPECT_EQ(SkipConditionalExit(3), 3);
    SetLabelCount("$3", 1);
    Line(2).Operand1 = "$4";
    EXPECT_EQ(SkipConditionalExit(3), 3);
}

TEST_F(LabelsTest, FindFlagSetterSkipsComparesBranchesAndPlaceholders)
{
    Store("", "add.w", "r1", "r2");
    Store("", "cmp.w", "#0", "r2");
    Store("@4", "bcx", "@4");
    Store("", "beq", "$5");
    EXPECT_EQ(FindFlagSetter(3), 0);
    Line(1).Label = "$6";   // a labelled compare is where the flags are set
    EXPECT_EQ(FindFlagSetter(3), 1);
}

TEST_F(LabelsTest, FindFlagSetterStopsAtLineZero)
{
    EXPECT_EQ(FindFlagSetter(-1), -1);
    Fill("|cmp.w|#0|r2\n|beq|$5");
    EXPECT_EQ(FindFlagSetter(1), -1);
    WriteAllLines();
    Fill("|bne|$3\n|bra|$00\n$3|rts");
    SetLabelCount("$3", 1);
    EXPECT_EQ(FindFlagSetter(2), -1);
    EXPECT_EQ(SkipConditionalExit(1), 1);
}

TEST_F(LabelsTest, OperandsUnchangedKnowsWhichLinesWriteAnOperand)
{
    struct Case {
        const char* line;       // the line whose operands are asked about
        const char* changer[3];
        bool unchanged;
    };
    const Case cases[] = {
        {"mov.w", {"mov.w", "#1", "r1"}, false},
        {"mov.w", {"and.w", "r1", "r1"}, true},
        {"mov.w", {"and.w", "#3", "r1"}, false},
        {"mov.w", {"neg.w", "r1", ""}, false},
        {"mov.w", {"cmp.w", "#1", "r1"}, true},
        {"mov.l", {"extu.w", "r1", ""}, false},
        {"mov.b", {"extu.w", "r1", ""}, true},
        {"mov.w", {"extu.l", "r1", ""}, true},
        {"mov.l", {"extu.l", "r1", ""}, false},
        {"mov.w", {"mov.w", "r1", "r3"}, true},
    };
    for (const Case& c : cases) {
        WriteAllLines();
        Fill(std::string("|") + c.line + "|@(4,fp)|r1\n|" + c.changer[0] + "|" + c.changer[1] + "|" + c.changer[2]);
        EXPECT_EQ(OperandsUnchanged(0, 1, 1), c.unchanged) << c.line << " / " << c.changer[0] << " " << c.changer[1];
        EXPECT_TRUE(OperandsUnchanged(0, 1, 0));
    }
}

} // namespace
