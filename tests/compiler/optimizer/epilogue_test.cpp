// The rewrites of a routine's entry and exit code: the trimmed frame
// reservation, the frames that go, the register result and the written-out
// BOOLEAN exit stubs.  Each row fills the buffer, runs one rule and shows
// the lines it leaves (taken-out lines are "nop" until RemoveNops).

#include <string>

#include "buffer_lines.h"
#include "epilogue.h"
#include "nops.h"
#include "regtrack.h"

namespace {

using EpilogueTest = BufferLinesFixture;

// One case of a whole-buffer rule: the text given to Fill, and the text Buffered() must show after
// the rule has run.
struct Row {
    const char* name;
    std::string before;
    std::string after;
};

// Runs the parameterless rule once per row on a freshly filled buffer, and names the failing row
// in the message.
#define RUN_ROWS(rule, rows)                                   \
    for (const Row& row : rows) {                              \
        Fill(row.before);                                      \
        rule();                                                \
        EXPECT_EQ(Buffered(), row.after) << row.name;          \
    }

// The reservation found after the entry is cut by 24 bytes. 24 leaves nothing and turns into a
// nop, 30 leaves sub.l #6, and 26 and 28 leave 2 and 4, which become subs. The main program's 40
// becomes 16. The entry is the bsr \slset line; for the main program it is the second line after
// fp is stored into \ram+12, and for a FORWARD entry the third line after \ram+12 is loaded. Only
// a decimal immediate subtracted from sp is touched.
TEST_F(EpilogueTest, TrimRegisterSaveArea)
{
    const Row rows[] = {
        {"nested entry: 24 bytes go", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#24|sp\n|rts||\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|nop||\n|rts||\n"},
        {"30 bytes keep 6", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#30|sp\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#6|sp\n"},
        {"26 becomes subs #2", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#26|sp\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|subs|#2|sp\n"},
        {"28 becomes subs #4", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#28|sp\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|subs|#4|sp\n"},
        {"main program: second line after the fp store",
         "\\m|mov.l|\\ram+12|r0\n|mov.l|r0|@-sp\n|mov.l|fp|@-sp\n|mov.l|sp|fp\n|mov.l|fp|\\ram+12\n"
         "|mov.l|fp|@-sp\n|sub.l|#40|sp\n",
         "\\m|mov.l|\\ram+12|r0\n|mov.l|r0|@-sp\n|mov.l|fp|@-sp\n|mov.l|sp|fp\n|mov.l|fp|\\ram+12\n"
         "|mov.l|fp|@-sp\n|sub.l|#16|sp\n"},
        {"FORWARD entry: third line after the load of \\ram+12",
         "f|mov.l|fp|@-sp\n|mov.l|sp|fp\n|mov.l|\\ram+12|r0\n|mov.l|r0|@-sp\n|mov.l|fp|@-sp\n|sub.l|#24|sp\n",
         "f|mov.l|fp|@-sp\n|mov.l|sp|fp\n|mov.l|\\ram+12|r0\n|mov.l|r0|@-sp\n|mov.l|fp|@-sp\n|nop||\n"},
        {"keep: hexadecimal immediate", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#h'18|sp\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#h'18|sp\n"},
        {"keep: not a reservation", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#24|r1\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#24|r1\n"},
        {"keep: no entry found", "p.1|mov.w|#24|r0\n|sub.l|#24|sp\n", "p.1|mov.w|#24|r0\n|sub.l|#24|sp\n"},
        {"keep: entry is the last line", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n", "p.1|mov.b|#1|r0\n|bsr|\\slset|\n"},
    };
    RUN_ROWS(TrimRegisterSaveArea, rows);

    // With Work.WithBaseSaved set, the same 24-byte reservation that the first row removes is left
    // untouched.
    Work.WithBaseSaved = true;
    Fill("p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#24|sp\n");
    TrimRegisterSaveArea();
    EXPECT_EQ(Buffered(), "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|sub.l|#24|sp\n");
}

TEST_F(EpilogueTest, DropUnusedFrame)
{
    const Row rows[] = {
        {"run-time call only: the frame goes",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@x|r0\n|bsr|\\wrint|\n$00|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n",
         "p.1|nop||\n|nop||\n|mov.w|@x|r0\n|bsr|\\wrint|\n$00|nop||\n|nop||\n|rts||\n"},
        {"keep: a call of a program routine",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|bsr|q.2|\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|bsr|q.2|\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n"},
        {"keep: a call through jsr",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|jsr|@r2|\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|jsr|@r2|\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n"},
        {"keep: a frame operand",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@(-6,fp)|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@(-6,fp)|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n"},
        {"keep: fp read as a value",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.l|fp|r2\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.l|fp|r2\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n"},
        {"keep: a reservation after the entry",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|subs|#2|sp\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|subs|#2|sp\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n"},
        {"keep: a labelled line 2",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n$4|mov.w|@x|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n$4|mov.w|@x|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n"},
    };
    RUN_ROWS(DropUnusedFrame, rows);
}

// The same removal for an exit that pops the return address into r1 and jumps through it. An adds
// to sp before that jmp, as in the written-out exit of a routine with parameters, keeps the frame,
// and so does an fp operand.
TEST_F(EpilogueTest, DropUnusedJumpFrame)
{
    const Row rows[] = {
        {"the frame before a final jump goes",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@x|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|mov.l|@sp+|r1\n|jmp|@r1|\n",
         "p.1|nop||\n|nop||\n|mov.w|@x|r0\n|nop||\n|nop||\n|mov.l|@sp+|r1\n|jmp|@r1|\n"},
        {"keep: the written-out exit of a routine with parameters",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@x|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|mov.l|@sp+|r1\n"
         "|adds|#2|sp\n|jmp|@r1|\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@x|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|mov.l|@sp+|r1\n"
         "|adds|#2|sp\n|jmp|@r1|\n"},
        {"keep: a frame operand",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@(8,fp)|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|mov.l|@sp+|r1\n"
         "|jmp|@r1|\n",
         "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|mov.w|@(8,fp)|r0\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n|mov.l|@sp+|r1\n"
         "|jmp|@r1|\n"},
    };
    RUN_ROWS(DropUnusedJumpFrame, rows);
}

// A BOOLEAN function f: result slot, \slset entry, body, exit.
const char* const BoolEntry = "f.1|mov.w|r0|@-sp\n|mov.b|#1|r0\n|bsr|\\slset|\n";
// Restores sp and fp, pops the word result into r0, zero-extends it and returns; the rules under
// test turn only the first three lines into nops.
const char* const BoolExit = "|mov.l|fp|sp\n|mov.l|@sp+|fp\n|mov.w|@sp+|r0\n|extu.w|r0|\n|rts||\n";
// The three entry lines once removed; the label f.1 stays on the first nop.
const char* const BoolEntryGone = "f.1|nop||\n|nop||\n|nop||\n";
const char* const BoolExitGone = "|nop||\n|nop||\n|nop||\n|extu.w|r0|\n|rts||\n";

// Wraps a body between the entry and the exit, in the form before the rule runs or after it.
std::string Bool(const std::string& body) { return BoolEntry + body + BoolExit; }
std::string BoolGone(const std::string& body) { return BoolEntryGone + body + BoolExitGone; }

TEST_F(EpilogueTest, DropUnusedResultFrame)
{
    const Row rows[] = {
        {"byte constant into r0: the load widens, the store and frame go",
         Bool("|nop||\n|mov.b|#1|r0\n|mov.b|r0|@(5,fp)\n"), BoolGone("|nop||\n|mov.w|#1|r0\n|nop||\n")},
        {"the reservation after \\slset goes with the entry",
         Bool("|sub.l|#2|sp\n|mov.w|@x|r0\n|mov.w|r0|@(4,fp)\n"),
         "f.1|nop||\n|nop||\n|nop||\n|nop||\n|mov.w|@x|r0\n|nop||\n" + std::string(BoolExitGone)},
        {"a result in another register moves into r0",
         Bool("|nop||\n|mov.w|@x|r2\n|mov.w|r2|@(4,fp)\n"), BoolGone("|nop||\n|mov.w|@x|r2\n|mov.w|r2|r0\n")},
        {"keep: r0 written after a store of r2",
         Bool("|nop||\n|mov.w|@x|r2\n|mov.w|r2|@(4,fp)\n|mov.w|@y|r0\n"),
         Bool("|nop||\n|mov.w|@x|r2\n|mov.w|r2|@(4,fp)\n|mov.w|@y|r0\n")},
        {"keep: the stored register used again",
         Bool("|nop||\n|mov.b|#1|r0\n|mov.b|r0|@(5,fp)\n|mov.b|r0|@x\n"),
         Bool("|nop||\n|mov.b|#1|r0\n|mov.b|r0|@(5,fp)\n|mov.b|r0|@x\n")},
        {"keep: a second result store",
         Bool("|nop||\n|mov.b|r0|@(5,fp)\n|mov.b|r1|@(5,fp)\n"),
         Bool("|nop||\n|mov.b|r0|@(5,fp)\n|mov.b|r1|@(5,fp)\n")},
        {"keep: a call", Bool("|nop||\n|bsr|\\wrint|\n|mov.b|r0|@(5,fp)\n"),
         Bool("|nop||\n|bsr|\\wrint|\n|mov.b|r0|@(5,fp)\n")},
        {"keep: a call through jsr", Bool("|nop||\n|jsr|@r3|\n|mov.b|r0|@(5,fp)\n"),
         Bool("|nop||\n|jsr|@r3|\n|mov.b|r0|@(5,fp)\n")},
        {"keep: another frame operand", Bool("|nop||\n|mov.w|@(-6,fp)|r0\n|mov.w|r0|@(4,fp)\n"),
         Bool("|nop||\n|mov.w|@(-6,fp)|r0\n|mov.w|r0|@(4,fp)\n")},
        {"keep: no result store", Bool("|nop||\n|mov.w|@x|r0\n"), Bool("|nop||\n|mov.w|@x|r0\n")},
        {"keep: a labelled line 3", Bool("$5|nop||\n|mov.b|r0|@(5,fp)\n"), Bool("$5|nop||\n|mov.b|r0|@(5,fp)\n")},
        {"FORWARD entry: lines 0 to 5 go",
         "f.1|mov.w|r0|@-sp\n|mov.l|fp|@-sp\n|mov.l|sp|fp\n|mov.l|\\ram+12|r0\n|mov.l|r0|@-sp\n|mov.l|fp|@-sp\n"
         "|nop||\n|mov.b|#0|r0\n|mov.b|r0|@(5,fp)\n" + std::string(BoolExit),
         "f.1|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|mov.w|#0|r0\n|nop||\n" +
             std::string(BoolExitGone)},
    };
    RUN_ROWS(DropUnusedResultFrame, rows);
}

// $00 is given one use so that its label survives RemoveNops. It ends on the first exit line still
// standing: the extu.w before rts or, for the written-out exit, the pop of the return address into
// r1.
TEST_F(EpilogueTest, ResultFrameExitLabelEndsOnFirstRemainingLine)
{
    const Row rows[] = {
        {"rts exit: the label stays on the exit's zero-extension",
         std::string(BoolEntry) + "|nop||\n|mov.b|#1|r0\n|mov.b|r0|@(5,fp)\n|bra|$00|\n$00|mov.l|fp|sp\n"
                                  "|mov.l|@sp+|fp\n|mov.w|@sp+|r0\n|extu.w|r0|\n|rts||\n",
         "f.1|mov.w|#1|r0\n|bra|$00|\n$00|extu.w|r0|\n|rts||\n"},
        {"written-out exit: the label lands on the pop of the return address",
         std::string(BoolEntry) + "|nop||\n|mov.b|#1|r0\n|mov.b|r0|@(5,fp)\n|bra|$00|\n$00|mov.l|fp|sp\n"
                                  "|mov.l|@sp+|fp\n|mov.w|@sp+|r0\n|mov.l|@sp+|r1\n|adds|#2|sp\n|extu.w|r0|\n"
                                  "|jmp|@r1|\n",
         "f.1|mov.w|#1|r0\n|bra|$00|\n$00|mov.l|@sp+|r1\n|adds|#2|sp\n|extu.w|r0|\n|jmp|@r1|\n"},
    };
    for (const Row& row : rows) {
        Fill(row.before);
        SetLabelCount("$00", 1);
        DropUnusedResultFrame();
        RemoveNops();
        EXPECT_EQ(Buffered(), row.after) << row.name;
    }
}

// Once the result is moved into r0 for the return, the removal of register
// moves must leave that move alone, also with the exit's nops between.
TEST_F(EpilogueTest, ResultMoveIntoR0Stays)
{
    // Two exit shapes: the rts exit gets an extu.w added before rts, while the written-out exit
    // brings its own extu.w before the jmp.
    for (const char* exitEnd : {"|rts||\n", "|mov.l|@sp+|r1\n|adds|#2|sp\n|extu.w|r0|\n|jmp|@r1|\n"}) {
        const bool rts = std::string(exitEnd) == "|rts||\n";
        Fill(std::string(BoolEntry) + "|nop||\n|mov.w|@x|r2\n|mov.w|r2|@(4,fp)\n|mov.l|fp|sp\n|mov.l|@sp+|fp\n"
             "|mov.w|@sp+|r0\n" + (rts ? "|extu.w|r0|\n" : "") + exitEnd);
        // Three entry lines, the nop and the load into r2 put the rewritten store, now mov.w
        // r2,r0, at index 5.
        DropUnusedResultFrame();
        ASSERT_EQ(Line(5).Opcode, "mov.w") << exitEnd;
        ASSERT_EQ(Line(5).Operand2, "r0") << exitEnd;
        const std::string rewritten = Buffered();
        // RemoveRegisterMove at that move must leave the text unchanged while the exit's nops
        // still follow it.
        RemoveRegisterMove(5);
        EXPECT_EQ(Buffered(), rewritten) << exitEnd;
        RemoveNops();
        const std::string compacted = Buffered();
        // After RemoveNops, the four nops before the move are gone, so it stands at index 1 and
        // must still survive.
        RemoveRegisterMove(1);
        EXPECT_EQ(Buffered(), compacted) << exitEnd;
    }
}

// InlineExitRoutine replaces the jump to the exit routine with written-out lines when the frame
// can go. EmittedLines minus RemovedLines must then rise by 6: the seven new lines less the one
// jump.
TEST_F(EpilogueTest, InlineExitRoutine)
{
    // Frame removable: the stub is written out, its label ends on the pop of
    // the return address, its raw lines on the last line.
    Fill(std::string(BoolEntry) + "|nop||\n|mov.b|#1|r0\n|mov.b|r0|@(5,fp)\n|bra|$00|\n$00|jmp|\\exitb4|\n");
    SetLabelCount("$00", 1);
    AttachRawLine(Line(Work.LineCount - 1).RawLines, "; after");
    // The counters are read just before the call, so only the lines this call adds and removes are
    // measured.
    const int emitted = Work.EmittedLines;
    const int removed = Work.RemovedLines;
    InlineExitRoutine();
    EXPECT_EQ(Work.EmittedLines - Work.RemovedLines, emitted - removed + 6);
    RemoveNops();
    EXPECT_EQ(Buffered(), "f.1|mov.w|#1|r0\n|bra|$00|\n$00|mov.l|@sp+|r1\n|adds|#4|sp\n|extu.w|r0|\n|jmp|@r1|\n");
    ASSERT_NE(Line(Work.LineCount - 1).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(Work.LineCount - 1).RawLines), "; after");

    // Frame needed: the jump comes back unchanged, label, raw lines, counts.
    const std::string kept = std::string(BoolEntry) + "|bsr|g.2|\n|mov.b|r0|@(5,fp)\n$00|jmp|\\exitb2|\n";
    // A bsr to the program routine g.2 needs the frame, so the text, both counters and the raw
    // line must come back exactly as filled.
    Fill(kept);
    AttachRawLine(Line(Work.LineCount - 1).RawLines, "; after");
    const int emitted2 = Work.EmittedLines;
    const int removed2 = Work.RemovedLines;
    InlineExitRoutine();
    EXPECT_EQ(Buffered(), kept);
    EXPECT_EQ(Work.EmittedLines, emitted2);
    EXPECT_EQ(Work.RemovedLines, removed2);
    ASSERT_NE(Line(Work.LineCount - 1).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(Work.LineCount - 1).RawLines), "; after");

    // No room for the seven lines: nothing happens.
    Fill(std::string(BoolEntry) + "|nop||\n|mov.b|r0|@(5,fp)\n");
    // Nops fill the buffer up to BufferCapacity-3 lines, and the jmp makes BufferCapacity-2. Seven
    // lines in place of one need 6 more slots, more than the 2 left, so LineCount and the jmp must
    // stay as they were.
    while (Work.LineCount < BufferCapacity - 3)
        Line(Work.LineCount++).Opcode = "nop";
    Line(Work.LineCount).Opcode = "jmp";
    Line(Work.LineCount++).Operand1 = "\\exitb2";
    const int count = Work.LineCount;
    InlineExitRoutine();
    EXPECT_EQ(Work.LineCount, count);
    EXPECT_EQ(Line(count - 1).Opcode, "jmp");
    EXPECT_EQ(Line(count - 1).Operand1, "\\exitb2");
}

// A routine whose entry saves r0 and whose exit pops it back before rts. Only a word store to
// @(4,fp) counts as the result store. When it goes, the label g.1 moves down to the fourth line,
// the exit's three lines become nops, and an exit label such as $00 ends on rts. A result in r3 is
// copied into r0. Naming r0 after a store of r3, a byte store or a call keeps the frame.
TEST_F(EpilogueTest, DropUnusedSavedFrame)
{
    const char* const entry = "g.1|mov.w|r0|@-sp\n|mov.b|#1|r0\n|bsr|\\slset|\n";
    const char* const exitLines = "|mov.l|fp|sp\n|mov.l|@sp+|fp\n|mov.w|@sp+|r0\n|rts||\n";
    const auto with = [&](const std::string& body) { return entry + body + exitLines; };
    const Row rows[] = {
        {"result in r0: store and frame go",
         with("|sub.l|#2|sp\n|mov.w|@x|r0\n|mov.w|r0|@(4,fp)\n"),
         "|nop||\n|nop||\n|nop||\ng.1|nop||\n|mov.w|@x|r0\n|nop||\n|nop||\n|nop||\n|nop||\n|rts||\n"},
        {"result in r3 moves into r0",
         with("|nop||\n|mov.w|@x|r3\n|mov.w|r3|@(4,fp)\n"),
         "|nop||\n|nop||\n|nop||\ng.1|nop||\n|mov.w|@x|r3\n|mov.w|r3|r0\n|nop||\n|nop||\n|nop||\n|rts||\n"},
        {"the exit's label moves to the return",
         entry + std::string("|nop||\n|mov.w|@x|r0\n|mov.w|r0|@(4,fp)\n$00|mov.l|fp|sp\n|mov.l|@sp+|fp\n"
                             "|mov.w|@sp+|r0\n|rts||\n"),
         "|nop||\n|nop||\n|nop||\ng.1|nop||\n|mov.w|@x|r0\n|nop||\n|nop||\n|nop||\n|nop||\n$00|rts||\n"},
        {"keep: r0 named after a store of r3",
         with("|nop||\n|mov.w|r3|@(4,fp)\n|xor.w|r0|r0\n"), with("|nop||\n|mov.w|r3|@(4,fp)\n|xor.w|r0|r0\n")},
        {"keep: a byte slot store does not count", with("|nop||\n|mov.b|r0|@(5,fp)\n"),
         with("|nop||\n|mov.b|r0|@(5,fp)\n")},
        {"keep: a call", with("|bsr|g.1|\n|mov.w|r0|@(4,fp)\n"), with("|bsr|g.1|\n|mov.w|r0|@(4,fp)\n")},
    };
    RUN_ROWS(DropUnusedSavedFrame, rows);
}

} // namespace
