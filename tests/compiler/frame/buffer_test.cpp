// The instruction buffer: the exact line format, raw lines, removing and
// deleting lines, spilling a full buffer and flushing at global labels.

#include <string>

#include "../optimizer/buffer_lines.h"
#include "emit_fixture.h"

namespace {

using BufferTest = BufferLinesFixture;

struct LineCase {
    const char* label;
    const char* opcode;
    const char* operand1;
    const char* operand2;
    const char* written;
};

// NextRealLine returns the first index at or after its argument whose opcode is not "nop", and it
// stops at the line count when only nops are left. For example, from 1 it passes nops 1 and 2 to
// reach 3, and from 4 it passes nop 4 to reach the count 5. Index 0 maps to itself, and the
// negative start -2 also gives 0.
TEST_F(BufferTest, NextRealLinePassesOverNopsAndEndsAtTheLineCount)
{
    Store("", "mov.w", "r0", "r1");  // 0
    Store("", "mov.w", "r1", "r2");  // 1, made a nop
    Store("", "mov.w", "r2", "r3");  // 2, made a nop
    Store("", "rts");                // 3
    Store("", "mov.w", "r3", "r4");  // 4, made a nop
    // The opcodes are overwritten after all five lines are stored, so Store only ever sees the
    // original mov.w lines.
    for (const int i : {1, 2, 4})
        Line(i).Opcode = "nop";
    const struct {
        int from, next;
    } rows[] = {{0, 0}, {1, 3}, {2, 3}, {3, 3}, {4, 5}, {5, 5}, {-2, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(NextRealLine(row.from), row.next) << row.from;
}

TEST_F(BufferTest, WritesEachLineInTheAssemblerFormat)
{
    // A label of up to six characters takes its colon and then a TAB, and a seven-character one
    // such as "$123456:" fills the column without a TAB. A longer label gets its own line. The
    // opcode is cut to eight characters ("extu.longer" becomes "extu.lon"). A second operand
    // without a first one is not written.
    const LineCase cases[] = {
        {"", "mov.l", "r0", "@(-4,fp)", "\tmov.l\tr0,@(-4,fp)\r\n"},
        {"$12", "rts", "", "", "$12:\trts\r\n"},
        {"$12345", "rts", "", "", "$12345:\trts\r\n"},
        {"$123456", "rts", "", "", "$123456:rts\r\n"},
        {"$1234567", "rts", "", "", "$1234567:\r\n\trts\r\n"},
        {"$123456789", "nop", "", "", "$123456789:\r\n\tnop\r\n"},
        {"", "neg.w", "r1", "", "\tneg.w\tr1\r\n"},
        {"", "mov.w", "", "r0", "\tmov.w\r\n"},
        {"", "extu.longer", "r1", "", "\textu.lon\tr1\r\n"},
        {"", "mov.l", "r0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.1", "\tmov.l\tr0,ABCDEFGHIJKLMNOPQRSTUVWXYZ.1\r\n"},
    };
    for (const LineCase& c : cases) {
        Store(c.label, c.opcode, c.operand1, c.operand2);
        // Taking the output length before each case lets every case compare only the text its own
        // WriteAllLines appended.
        const std::string before = Output();
        WriteAllLines();
        EXPECT_EQ(Output().substr(before.size()), c.written) << c.label << " " << c.opcode;
    }
    EXPECT_EQ(Work.LineCount, 0);
}

TEST_F(BufferTest, TheLongestLineAndLongOutputLinesAreWrittenWhole)
{
    // A label and two operands of 48 characters each are the largest that Store accepts; the next
    // test shows that 49 raises ecTextWouldBeCut. The eight-character label pushes "mov.long" onto
    // its own line.
    const std::string label = "L" + std::string(47, '1');
    const std::string operand1 = std::string(48, 'a');
    const std::string operand2 = std::string(48, 'b');
    Store(label, "mov.long", operand1, operand2);
    WriteAllLines();
    EXPECT_EQ(Output(), label + ":\r\n\tmov.long\t" + operand1 + "," + operand2 + "\r\n");

    // These lengths lie on both sides of 256 and one far past it, and every one of them must come
    // out whole with its CRLF.
    for (const std::size_t length : {255u, 256u, 257u, 1000u}) {
        const std::string before = Output();
        const std::string text(length, 'x');
        WriteOutputLine(text);
        EXPECT_EQ(Output().substr(before.size()), text + "\r\n") << length;
    }
}

// A 32-character label and a 47-character second operand are kept exactly. A 49-character operand
// or a 49-character label is refused rather than cut short.
TEST_F(BufferTest, ALabelOrSecondOperandThatWouldBeCutIsAnError)
{
    const std::string longest = "@(ABCDEFGHIJKLMNOPQRSTUVW.12345678+16777215,r5)";
    Store("ABCDEFGHIJKLMNOPQRSTUVW.12345678", "mov.l", "r0", longest);
    EXPECT_EQ(Line(0).Label, "ABCDEFGHIJKLMNOPQRSTUVW.12345678");
    EXPECT_EQ(Line(0).Operand2, longest);
    EXPECT_EQ(ErrorOf([&] { Store("", "mov.l", "r0", std::string(49, 'A')); }), ecTextWouldBeCut);
    EXPECT_EQ(ErrorOf([&] { Store("$" + std::string(48, '1'), "rts"); }), ecTextWouldBeCut);
}

// An empty buffer writes a raw line immediately. Otherwise the raw line rides on the last stored
// line until WriteAllLines, and it is cut to 48 characters: "after mov " (10) plus 38 x's.
TEST_F(BufferTest, RawLinesGoOutAtOnceOnAnEmptyBufferAndAfterTheirInstructionOtherwise)
{
    EmitRawLine("first");
    EXPECT_EQ(Output(), "first\r\n");
    Store("", "mov.w", "r0", "r1");
    EmitRawLine("after mov " + std::string(60, 'x'));    // cut to 48
    Store("", "rts");
    EmitRawLine("after rts");
    EXPECT_EQ(Output(), "first\r\n");
    WriteAllLines();
    EXPECT_EQ(Output(), "first\r\n\tmov.w\tr0,r1\r\nafter mov " + std::string(38, 'x') +
                            "\r\n\trts\r\nafter rts\r\n");
}

// The raw line belongs to the rts, so it follows rts when InsertEmptyLine(1) moves that line to
// index 2. The inserted line, given only an opcode, is written without operands.
TEST_F(BufferTest, RawLinesTravelWithTheirLine)
{
    Store("", "mov.w", "r0", "r1");
    Store("", "rts");
    EmitRawLine("with rts");
    InsertEmptyLine(1);
    Line(1).Opcode = "inc.w";
    WriteAllLines();
    EXPECT_EQ(Output(), "\tmov.w\tr0,r1\r\n\tinc.w\r\n\trts\r\nwith rts\r\n");
}

TEST_F(BufferTest, DeletingLineZeroWritesItsRawLinesAtOnce)
{
    Store("", "mov.w", "r0", "r1");
    EmitRawLine("raw of line 0");
    Store("", "rts");
    DeleteLine(0);
    EXPECT_EQ(Output(), "raw of line 0\r\n");
    EXPECT_EQ(Work.LineCount, 1);
    EXPECT_EQ(Work.RemovedLines, 1);
    EXPECT_EQ(Line(0).Opcode, "rts");
    EXPECT_TRUE(Line(1).Opcode.empty());
}

// A deleted line passes its raw lines to the line before it, so "raw 5" follows "raw 4" under mov
// #4. Nothing is written until WriteAllLines.
TEST_F(BufferTest, DeletingLineFiveMovesItsRawLinesBehindLineFour)
{
    // Each line loads its own register, so that no rule takes one away.
    for (int i = 0; i < 7; ++i) {
        Store("", "mov.w", "#" + std::to_string(i), "r" + std::to_string(i));
        EmitRawLine("raw " + std::to_string(i));
    }
    DeleteLine(5);
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Work.LineCount, 6);
    EXPECT_EQ(Work.RemovedLines, 1);
    WriteAllLines();
    const std::string out = Output();
    EXPECT_NE(out.find("\tmov.w\t#4,r4\r\nraw 4\r\nraw 5\r\n\tmov.w\t#6,r6\r\nraw 6\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("#5"), std::string::npos);
}

// InsertEmptyLine(0) places a "neop" line at 0, and the $3 label moves onto it. RemoveLine(1) then
// drops the mov, clears the freed slot 2 and counts one removal.
TEST_F(BufferTest, RemoveAndInsertKeepTheSentinelAndTheLabels)
{
    Store("$3", "mov.w", "r0", "r1");
    Store("", "rts");
    InsertEmptyLine(0);
    EXPECT_EQ(Buffered(), "$3|neop||\n|mov.w|r0|r1\n|rts||\n");
    RemoveLine(1);
    EXPECT_EQ(Buffered(), "$3|neop||\n|rts||\n");
    EXPECT_TRUE(Line(2).Opcode.empty());
    EXPECT_EQ(Work.RemovedLines, 1);
}

// Once $3..$5 have been written, a line inserted at the end of the new buffer takes none of their
// labels.
TEST_F(BufferTest, AnInsertAtTheEndTakesNoLabelOfAWrittenLine)
{
    for (const char* label : {"$3", "$4", "$5"})
        Store(label, "rts");
    WriteAllLines();
    Store("", "mov.w", "r0", "r1");
    InsertEmptyLine(1);
    EXPECT_EQ(Buffered(), "|mov.w|r0|r1\n|neop||\n");
}

// Storing into a full buffer writes only the oldest line (@V0) and shifts the rest down by one,
// leaving rts in the last slot. The count stays at capacity, the written line is not counted as
// removed, and the slot past the end stays empty.
TEST_F(BufferTest, TheLineAfterAFullBufferSpillsTheOldestUnchangedInCount)
{
    // A full buffer of stores to distinct places, which no rule takes away.
    std::string lines;
    for (int i = 0; i < BufferCapacity; ++i)
        lines += "|mov.w|r0|@V" + std::to_string(i) + "\n";
    Fill(lines);
    EmitRawLine("raw of the last");
    EXPECT_EQ(Output(), "");
    Store("", "rts");
    EXPECT_EQ(Output(), "\tmov.w\tr0,@V0\r\n");
    EXPECT_EQ(Work.LineCount, BufferCapacity);
    EXPECT_EQ(Work.RemovedLines, 0);
    EXPECT_EQ(Line(0).Operand2, "@V1");
    EXPECT_EQ(Line(BufferCapacity - 1).Opcode, "rts");
    EXPECT_TRUE(Line(BufferCapacity).Opcode.empty());
}

// When every buffered line is a db, dw or dl line, the next Store writes all of them and keeps
// only the new mov.w.
TEST_F(BufferTest, AFullBufferOfDataLinesIsWrittenWhole)
{
    const char* data[] = {"db", "dw", "dl"};
    std::string expected;
    for (int i = 0; i < BufferCapacity; ++i) {
        Store("", data[i % 3], std::to_string(i));
        expected += "\t" + std::string(data[i % 3]) + "\t" + std::to_string(i) + "\r\n";
    }
    EXPECT_TRUE(OnlyDataLines());
    Store("", "mov.w", "r0", "r1");
    EXPECT_EQ(Output(), expected);
    EXPECT_EQ(Work.LineCount, 1);
    EXPECT_EQ(Line(0).Opcode, "mov.w");
    EXPECT_EQ(Work.RemovedLines, 0);
}

// An empty buffer counts as data only, and so does one with a db line; a single org line makes the
// answer false.
TEST_F(BufferTest, OnlyDataLinesAsksEveryBufferedLine)
{
    EXPECT_TRUE(OnlyDataLines());
    Store("", "db", "1");
    EXPECT_TRUE(OnlyDataLines());
    Store("", "org", "2");
    EXPECT_FALSE(OnlyDataLines());
}

// Among these cases, labels that start with a letter or a backslash flush the buffer, and those
// starting with $, @ or # do not. A flush leaves only the labelled rts, resets LabelCounter from 9
// to 2 and drops the $3 reference.
TEST_F(BufferTest, AGlobalLabelFlushesAndRestartsTheLocalLabels)
{
    struct Case {
        const char* label;
        bool flushes;
    };
    const Case cases[] = {{"MAIN", true}, {"main.57", true}, {"\\TEST", true}, {"$5", false},
                          {"$00", false}, {"@4", false}, {"#4", false}};
    for (const Case& c : cases) {
        Store("", "mov.w", "r0", "r1");
        // Setting the counter to 9 and adding a reference to $3 makes any reset visible after the
        // labelled Store.
        Work.LabelCounter = 9;
        AddLabelRef("$3");
        Store(c.label, "rts");
        EXPECT_EQ(Work.LineCount, c.flushes ? 1 : 2) << c.label;
        EXPECT_EQ(Work.LabelCounter, c.flushes ? 2 : 9) << c.label;
        EXPECT_EQ(LabelRefCount("$3"), c.flushes ? 0 : 1) << c.label;
        EXPECT_EQ(Line(Work.LineCount - 1).Label, c.label);
        // Writing the lines and resetting the labels gives each case the same starting state.
        WriteAllLines();
        ResetLabels();
    }
}

// FlushLines writes the buffered lines with their raw lines, drops the pending label and restarts
// numbering, so the next new label is 2.
TEST_F(BufferTest, FlushLinesWritesEverythingAndResetsTheLabels)
{
    Store("", "mov.w", "r0", "r1");
    EmitRawLine("raw");
    Work.PendingLabel = "$4";
    FlushLines();
    EXPECT_EQ(Output(), "\tmov.w\tr0,r1\r\nraw\r\n");
    EXPECT_EQ(Work.LineCount, 0);
    EXPECT_TRUE(Work.PendingLabel.empty());
    EXPECT_EQ(NewLabelNumber(), 2);
}

} // namespace

namespace {

// freopen with a null name reopens the temporary file read-only, so the write fails. Because the
// buffer is empty, EmitRawLine writes at once, and that failing write must throw EInOutError.
TEST_F(BufferTest, AFailedWriteRaisesTheInputOutputError)
{
    std::FILE* writable = Work.OutputFile;
    Work.OutputFile = std::tmpfile();
    std::FILE* readOnly = std::freopen(nullptr, "rb", Work.OutputFile);
    ASSERT_NE(readOnly, nullptr);
    Work.OutputFile = readOnly;
    EXPECT_THROW(EmitRawLine("lost"), EInOutError);
    std::fclose(readOnly);
    // The fixture's own output file is put back so that later output goes where the fixture
    // expects it.
    Work.OutputFile = writable;
}

} // namespace

namespace {

// Unlike Store, which spills the oldest line, InsertEmptyLine on a full buffer raises
// ecBufferFullOnInsert.
TEST_F(BufferTest, InsertingIntoAFullBufferIsAnError)
{
    for (int i = 0; i < BufferCapacity; ++i)
        Store("", "mov.w", "r0", "r1");
    EXPECT_EQ(ErrorOf([] { InsertEmptyLine(0); }), ecBufferFullOnInsert);
}

} // namespace
