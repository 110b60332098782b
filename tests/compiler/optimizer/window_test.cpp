// The window driver, the removal of a repeated clear and the shared
// look-back tests.

#include <cstdint>
#include <string_view>

#include "labels.h"
#include "window.h"
#include "window_cases.h"

namespace {

using WindowTest = WindowCasesFixture;

TEST_F(WindowTest, DriverRunsTheRulesUntilNoneFires)
{
    struct Row {
        const char* name;
        const char* before;
        const char* after;
    };
    const Row rows[] = {
        {"one line: nothing", "|and.b|#255|r0\n", "|and.b|#255|r0\n"},
        {"line 0 is only looked back at", "|bra|$1|\n|mov.w|r0|r1\n", "|bra|$1|\n|nop||\n"},
        {"a rewrite enables another: merged masks, then a dead compare", 
         "|mov.b|\\ram+4|r0\n|and.b|#15|r0\n|and.b|#7|r0\n|cmp.b|#1|r0\n|mov.b|r0|\\ram+5\n",
         "|mov.b|\\ram+4|r0\n|nop||\n|and.l|#7|r0\n|nop||\n|mov.b|r0|\\ram+5\n"},
        {"the single-bit compare turns the branch; the mask waits until the nop after it is gone",
         "|mov.b|\\ram+4|r0\n|and.b|#4|r0\n|cmp.b|#4|r0\n|beq|$1|\n|mov.w|\\ram+6|r0\n",
         "|mov.b|\\ram+4|r0\n|and.b|#4|r0\n|nop||\n|bne|$1|\n|mov.w|\\ram+6|r0\n"},
        {"the mask right before the branch becomes a bit test",
         "|mov.b|@B.3|r0\n|and.b|#4|r0\n|bne|$1|\n|mov.w|\\ram+6|r0\n",
         "|mov.b|@B.3|r0\n|btst|#2|r0\n|bne|$1|\n|mov.w|\\ram+6|r0\n"},
    };
    for (const Row& row : rows) {
        Fill(row.before);
        RunPeepholeRules();
        EXPECT_EQ(Buffered(), row.after) << row.name;
    }
}

// A compare followed by nops waits for the line after them; that line comes
// three lines later and must bring the waiting line back, wherever the lines
// sit in the ring.
TEST_F(WindowTest, AWaitingLineIsTriedAgainWhereverTheRingStarts)
{
    for (int base : {0, BufferCapacity - 3, BufferCapacity - 2, BufferCapacity - 1, BufferCapacity}) {
        Fill("");
        Work.BufferBase = base;
        Store("", "mov.w", "\\ram+4", "r0");
        Store("", "cmp.w", "#1", "r0");
        for (int k = 0; k < 3; ++k)
            Store("", "nop");
        EXPECT_EQ(Buffered(), "|mov.w|\\ram+4|r0\n|cmp.w|#1|r0\n|nop||\n|nop||\n|nop||\n") << base;
        Store("", "mov.w", "\\ram+6", "r1");
        EXPECT_EQ(Buffered(), "|mov.w|\\ram+4|r0\n|nop||\n|nop||\n|nop||\n|nop||\n|mov.w|\\ram+6|r1\n") << base;
    }
}

// Code between two buffered lines reads lines through Line() and sometimes
// rewrites one: the next run passes over what was only read but must see the
// rewrite, here a move turned into a compare that nothing after the nops reads.
TEST_F(WindowTest, ALineRewrittenBetweenTwoRunsIsTriedAgain)
{
    for (int base : {0, BufferCapacity - 2}) {
        Fill("");
        Work.BufferBase = base;
        Store("", "mov.w", "\\ram+4", "r0");
        Store("", "mov.w", "r0", "r1");
        Store("", "nop");
        Store("", "nop");
        static_cast<void>(Line(0).Opcode.size());   // only read
        TAsmLine& rewritten = Line(1);
        rewritten.Opcode = "cmp.w";
        rewritten.Operand1 = "#1";
        Store("", "mov.w", "\\ram+6", "r1");
        EXPECT_EQ(Buffered(), "|mov.w|\\ram+4|r0\n|nop||\n|nop||\n|nop||\n|mov.w|\\ram+6|r1\n") << base;
    }
}

// After the flush rules the window rules try again only the lines whose
// last try read a line that changed since.  A compare waits for the branch
// after its nops; when the branch is rewritten in place or removed (the
// lines above then move down), the compare itself is unchanged but must be
// tried again, wherever the lines sit in the ring.
TEST_F(WindowTest, AfterTheFlushRulesALineWhoseTryReadAChangedLineIsTriedAgain)
{
    struct Row {
        const char* name;
        void (*change)();
        const char* after;
    };
    const Row rows[] = {
        {"branch rewritten",
         [] {
             TAsmLine& branch = Line(4);
             branch.Opcode = "mov.w";
             branch.Operand1 = "\\ram+8";
             branch.Operand2 = "r2";
         },
         "|mov.w|\\ram+4|r0\n|nop||\n|nop||\n|nop||\n|mov.w|\\ram+8|r2\n|mov.w|\\ram+6|r1\n|mov.w|r1|\\ram+10\n"},
        {"branch removed", [] { DeleteLine(4); },
         "|mov.w|\\ram+4|r0\n|nop||\n|nop||\n|nop||\n|mov.w|\\ram+6|r1\n|mov.w|r1|\\ram+10\n"},
    };
    for (const Row& row : rows) {
        for (int base : {0, BufferCapacity - 3}) {
            Fill("");
            Work.BufferBase = base;
            Store("", "mov.w", "\\ram+4", "r0");
            Store("", "cmp.w", "#1", "r0");
            Store("", "nop");
            Store("", "nop");
            Store("", "beq", "$1");
            Store("", "mov.w", "\\ram+6", "r1");
            Store("", "mov.w", "r1", "\\ram+10");
            ASSERT_EQ(ReadLine(1).Opcode, "cmp.w") << row.name;
            row.change();
            RunPeepholeRulesOnChanges();
            EXPECT_EQ(Buffered(), row.after) << row.name << ", ring from " << base;
        }
    }
}

// The opcodes the window rules start from and the operand an opcode
// writes, as the facts tell them: a fact missing from an opcode hides the
// line from the rules that start on it.
TEST(OpcodeFacts, StartAndWriteFactsOfEachOpcode)
{
    struct Row {
        const char* opcode;
        std::uint32_t facts;    // of the facts below
    };
    constexpr std::uint32_t Asked = ofMove | ofCompare | ofAnd | ofXor | ofZeroTest | ofBra | ofNop | ofBtst | ofBle |
                                    ofBranch | ofCondBranch | ofExtend | ofWritesSecond | ofWritesFirst;
    const Row rows[] = {
        {"mov.b", ofMove},        {"mov.w", ofMove},
        {"mov.l", ofMove},        {"movfpe", 0},
        {"cmp.w", ofCompare},     {"and.b", ofAnd | ofWritesSecond},
        {"xor.l", ofXor | ofWritesSecond},
        {"beq", ofZeroTest | ofBranch | ofCondBranch},
        {"bne", ofZeroTest | ofBranch | ofCondBranch},
        {"ble", ofBle | ofBranch | ofCondBranch},
        {"bcs", ofBranch | ofCondBranch},
        {"bra", ofBra | ofBranch}, {"bsr", 0},
        {"nop", ofNop},           {"btst", ofBtst},
        {"extu.w", ofExtend | ofWritesFirst},
        {"exts.l", ofExtend | ofWritesFirst},
        {"neg.w", ofWritesFirst}, {"not.b", ofWritesFirst},
        {"add.w", ofWritesSecond}, {"adds", ofWritesSecond},
        {"lea", ofWritesSecond},  {"shll.b", ofWritesSecond},
        {"or.w", ofWritesSecond}, {"mulxu.b", ofWritesSecond},
        {"subx", ofWritesSecond}, {"dw", 0},
    };
    for (const Row& row : rows) {
        const TOpcodeText opcode(std::string_view(row.opcode));
        EXPECT_EQ(OpcodeFacts(opcode) & Asked, row.facts) << row.opcode;
    }
}

// The facts of an opcode are kept between questions: every way of changing
// the text must make the next question see the new text.
TEST_F(WindowTest, OpcodeFactsFollowEveryStore)
{
    struct Row {
        const char* name;
        const char* before;   // two lines; line 0 changes, after a question
        void (*change)(TOpcodeText&);
        bool branch;
        bool call;
    };
    const Row rows[] = {
        {"assigned a text", "|bra|$1|\n|bsr|\\f|\n", [](TOpcodeText& op) { op = "jsr"; }, false, true},
        {"assigned a short string", "|bsr|\\f|\n|bsr|\\f|\n", [](TOpcodeText& op) { op = String8("bne"); }, true, false},
        {"cleared", "|bra|$1|\n|bsr|\\f|\n", [](TOpcodeText& op) { op.clear(); }, false, false},
        {"letters changed", "|bsr|\\f|\n|bsr|\\f|\n",
         [](TOpcodeText& op) {
             op.at(1) = 'e';
             op.at(2) = 'q';
         },
         true, false},
        {"cut", "|trapa|#0|\n|bsr|\\f|\n", [](TOpcodeText& op) { op.truncate(4); }, false, false},
        {"appended to", "|bra|$1|\n|bsr|\\f|\n", [](TOpcodeText& op) { op += "x"; }, false, false},
        {"assigned another line's opcode", "|bra|$1|\n|bsr|\\f|\n", [](TOpcodeText& op) { op = ReadLine(1).Opcode; },
         false, true},
    };
    for (const Row& row : rows) {
        Fill(row.before);
        const bool wasBranch = IsBranchLine(ReadLine(0));
        const bool wasCall = IsCallOrTrapLine(ReadLine(0));
        ASSERT_TRUE(wasBranch != row.branch || wasCall != row.call) << row.name;
        row.change(Line(0).Opcode);
        EXPECT_EQ(IsBranchLine(ReadLine(0)), row.branch) << row.name;
        EXPECT_EQ(IsCallOrTrapLine(ReadLine(0)), row.call) << row.name;
    }
    // Lines that move take their facts along: the call moves down onto the
    // branch's slot.
    Fill("|bra|$1|\n|bsr|\\f|\n");
    ASSERT_TRUE(IsBranchLine(ReadLine(0)));
    RemoveLine(0);
    EXPECT_FALSE(IsBranchLine(ReadLine(0)));
    EXPECT_TRUE(IsCallOrTrapLine(ReadLine(0)));
    EXPECT_FALSE(IsCallOrTrapLine(ReadLine(1)));
}

TEST_F(WindowTest, RepeatedClear)
{
    struct Row {
        const char* name;
        const char* before;
        const char* after;   // nullptr: unchanged
    };
    const Row rows[] = {
        {"the second clear goes", "|xor.w|r0|r0\n|mov.w|r0|\\ram+4\n|xor.w|r0|r0\n",
         "|xor.w|r0|r0\n|mov.w|r0|\\ram+4\n|nop||\n"},
        {"a labelled earlier clear", "$1|xor.w|r0|r0\n|mov.w|r0|\\ram+4\n|xor.w|r0|r0\n",
         "$1|xor.w|r0|r0\n|mov.w|r0|\\ram+4\n|nop||\n"},
        {"a long clear widens the earlier one", "|xor.w|r0|r0\n|mov.w|r0|\\ram+4\n|xor.l|r0|r0\n",
         "|xor.l|r0|r0\n|mov.w|r0|\\ram+4\n|nop||\n"},
        {"a byte clear never swallows a word clear", "|xor.b|r0|r0\n|mov.b|r0|\\ram+4\n|xor.w|r0|r0\n",
         "|xor.w|r0|r0\n|mov.b|r0|\\ram+4\n|nop||\n"},
        {"a smaller clear leaves the earlier size", "|xor.l|r0|r0\n|mov.w|r0|\\ram+4\n|xor.b|r0|r0\n",
         "|xor.l|r0|r0\n|mov.w|r0|\\ram+4\n|nop||\n"},
        {"keep: a call between", "|xor.w|r0|r0\n|bsr|\\f|\n|xor.w|r0|r0\n", nullptr},
        {"keep: a jsr between", "|xor.w|r0|r0\n|jsr|@\\f|\n|xor.w|r0|r0\n", nullptr},
        {"keep: a label between", "|xor.w|r0|r0\n$1|mov.w|r0|\\ram+4\n|xor.w|r0|r0\n", nullptr},
        {"keep: the register written between", "|xor.w|r0|r0\n|mov.w|\\ram+4|r0\n|xor.w|r0|r0\n", nullptr},
        {"keep: a labelled clear", "|xor.w|r0|r0\n|mov.w|r0|\\ram+4\n$1|xor.w|r0|r0\n", nullptr},
        {"keep: another register cleared before", "|xor.w|r1|r1\n|mov.w|r0|\\ram+4\n|xor.w|r0|r0\n", nullptr},
        {"keep: the first line", "|xor.w|r0|r0\n", nullptr},
    };
    for (const Row& row : rows) {
        Fill(row.before);
        RemoveRepeatedClear(Work.LineCount - 1);
        EXPECT_EQ(Buffered(), row.after == nullptr ? row.before : row.after) << row.name;
    }
}

TEST_F(WindowTest, LookBackTests)
{
    Fill("$1|mov.w|r0|r1\n|cmp.w|#1|r2\n|dw|5|\n|beq|$2|\n|add.w|r3|r4\n|neg.w|r5|\n|jsr|@\\f|\n|mov.w|r1|r0\n");
    EXPECT_FALSE(IsTransparentLine(7, -1));
    EXPECT_FALSE(IsTransparentLine(7, 0));   // labelled
    EXPECT_TRUE(IsTransparentLine(7, 1));
    EXPECT_TRUE(IsTransparentLine(7, 2));
    EXPECT_TRUE(IsTransparentLine(7, 3));
    EXPECT_TRUE(IsTransparentLine(7, 4));    // writes r4 only
    EXPECT_TRUE(IsTransparentLine(7, 5));    // writes r5 only
    EXPECT_FALSE(IsTransparentLine(7, 6));   // a call
    Fill("|add.w|r2|r0\n|neg.w|r1|\n|mov.w|r1|r0\n");
    EXPECT_FALSE(IsTransparentLine(2, 0));
    EXPECT_FALSE(IsTransparentLine(2, 1));

    for (const char* port : {"P1DR", "P9DDR"})
        EXPECT_TRUE(IsPortRegister(port)) << port;
    for (const char* other : {"P10DR", "PADR", "P1D", "\\ram+4", "P1DRX"})
        EXPECT_FALSE(IsPortRegister(other)) << other;

    Fill("|extu.w|r0|\n|extu.w|r0|\n|inc.w|#1|r1\n|extu.w|r0|\n|shll.w||r0\n|extu.w|r0|\n");
    EXPECT_EQ(FindSameInstructionAbove(3), 1);
    EXPECT_EQ(FindSameInstructionAbove(1), -1);   // line 0 is not examined
    EXPECT_EQ(FindSameInstructionAbove(5), -1);   // the shift changes r0
    EXPECT_TRUE(NoWriteBetween(2, 2, "r0"));
    EXPECT_FALSE(NoWriteBetween(2, 2, "r1"));
    EXPECT_TRUE(NoWriteBetween(3, 2, "r1"));
}

TEST_F(WindowTest, LeavesOperandUnchanged)
{
    struct Row {
        const char* line;
        bool unchanged;
    };
    const Row rows[] = {
        {"|mov.w|r0|r1\n", true},      {"|mov.w|r1|r0\n", false},   {"$1|cmp.w|#1|r1\n", false},
        {"|bsr|\\f|\n", false},        {"|jsr|@\\f|\n", false},     {"|trapa|#0|\n", false},
        {"|neg.w|r0|\n", false},       {"|not.w|r1|\n", true},      {"|shlr.w||r0\n", false},
        {"|divxu.w|r1|r0\n", false},   {"|extu.w|r0|\n", false},    {"|bclr|#1|r0\n", false},
        {"|cmp.w|r1|r0\n", true},      {"|or.w|r1|r0\n", false},    {"|btst|#1|r0\n", true},
        {"|bset|#2|r0\n", false},      {"|exts.l|r0|\n", false},    {"|extu.w|r1|\n", true},
        {"|subs|#1|r0\n", false},      {"|addx|#0|r0\n", false},    {"|subx|r1|r0\n", false},
    };
    for (const Row& row : rows) {
        Fill(row.line);
        EXPECT_EQ(LeavesOperandUnchanged("r0", 0), row.unchanged) << row.line;
    }
}

} // namespace
