// The line tests the rules share: labels, equal operands and instructions,
// loads, writes and mentions of an operand, and the base register of an
// operand text.

#include <string>

#include "../frame/emit_fixture.h"
#include "predicates.h"

namespace {

using PredicatesTest = EmitFixture;

TEST_F(PredicatesTest, LabelsOperandsAndWholeInstructionsCompare)
{
    Store("$5", "add.w", "#1", "r0");   // 0
    Store("", "add.w", "#1", "r0");     // 1
    Store("", "bne", "$5");             // 2
    Store("", "mov.w", "r0", "#1");     // 3
    // A line stored with an empty label text counts as unlabelled.
    EXPECT_FALSE(LineUnlabelled(0));
    EXPECT_TRUE(LineUnlabelled(1));
    EXPECT_TRUE(SameInstruction(0, 1));
    EXPECT_FALSE(SameInstruction(1, 3));
    EXPECT_TRUE(SameOpcode(0, 1));
    EXPECT_TRUE(LabelEqualsOp1(0, 2));
    EXPECT_FALSE(LabelEqualsOp1(1, 2));
    EXPECT_TRUE(Op1EqualsOp2(0, 3));
    EXPECT_TRUE(Op1EqualsOp1(0, 1));
    EXPECT_TRUE(Op2EqualsOp2(0, 1));
    EXPECT_FALSE(Op2EqualsOp2(0, 3));
}

// Texts are compared a word at a time with an overlapping last word: a
// difference in any byte, at every length around the word sizes, must show,
// and the bytes past a text's end must not count.
TEST(SameTextTest, ADifferenceInAnyByteShowsAtEveryLength)
{
    // The base is 26 characters long, so every prefix up to n = 20, and the one byte longer prefix
    // taken at the end of the loop, is a real substring.
    const std::string base = "@(-12345:16,r6)+abcdefghij";
    for (std::size_t n = 0; n <= 20; ++n) {
        const std::string a = base.substr(0, n);
        // The two padded copies agree only on their first n bytes. Comparing n-byte views of them
        // checks that the differing bytes past each view's end are never counted.
        const std::string longerA = a + "#########";
        const std::string longerB = a + "%%%%%%%%%";
        EXPECT_TRUE(SameText(std::string_view(longerA).substr(0, n), std::string_view(longerB).substr(0, n))) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string b = a;
            // XOR with 0x20 flips one bit of one byte, for example 'a' (0x61) becomes 'A' (0x41),
            // so b differs from a in exactly that position.
            b[at] = static_cast<char>(b[at] ^ 0x20);
            EXPECT_FALSE(SameText(a, b)) << n << " at " << at;
        }
        // Equal leading bytes are not enough: a text one byte longer must compare unequal.
        EXPECT_FALSE(SameText(a, base.substr(0, n + 1))) << n;
    }
}

TEST_F(PredicatesTest, LoadsWritesAndMentionsOfAnOperand)
{
    // Each row gives an instruction and a text s, with the four expected answers for s. Both
    // operands equal to s (xor r2,r2) counts as a load. A base register inside an address, or a
    // part of a register name, only counts as a mention.
    const struct {
        const char* opcode;
        const char* operand1;
        const char* operand2;
        const char* s;
        bool moveInto, loads, writes, mentions;
    } rows[] = {
        {"mov.w", "@(-2,fp)", "r1", "r1", true, true, true, true},
        // s cut to 8 characters never equals a longer operand, but occurs in it
        {"mov.w", "r1", "@(-10,fp)", "@(-10,fp)", false, false, true, true},
        {"xor.w", "r2", "r2", "r2", false, true, true, true},
        {"xor.w", "r1", "r2", "r2", false, false, true, true},
        {"inc.w", "#1", "r0", "r0", false, false, true, true},
        {"neg.w", "r1", "", "r1", false, false, true, true},
        {"extu.w", "r1", "", "r1", false, false, true, true},
        {"extu.l", "r1", "", "r1", false, false, false, true},
        {"cmp.w", "r0", "r1", "r1", false, false, false, true},
        {"btst", "#3", "r0", "r0", false, false, false, true},
        {"nop", "", "", "r0", false, false, false, false},
        {"mov.w", "@(2,r1)", "r0", "r1", false, false, false, true},
        {"add.w", "r3", "r4", "r", false, false, false, true},
        {"rts", "", "", "r", false, false, false, false},
        {"rts", "", "", "", false, false, false, false},
    };
    for (const auto& row : rows) {
        WriteAllLines();
        Store("", row.opcode, row.operand1, row.operand2);
        // The failure message spells out the row as opcode, operands and s.
        const std::string line = std::string(row.opcode) + " " + row.operand1 + "," + row.operand2 + " / " + row.s;
        EXPECT_EQ(IsMoveInto(0, row.s), row.moveInto) << line;
        EXPECT_EQ(LoadsOperand(0, row.s), row.loads) << line;
        EXPECT_EQ(WritesOperand(0, row.s), row.writes) << line;
        EXPECT_EQ(MentionsOperand(0, row.s), row.mentions) << line;
    }
}

TEST_F(PredicatesTest, ClearsWorkRegisterMovesAndClobbers)
{
    Store("", "xor.l", "r3", "r3");         // 0
    Store("", "mov.w", "@(-2,fp)", "r5");   // 1
    Store("", "mov.l", "fp", "sp");         // 2
    Store("", "bsr", "\\div");              // 3
    Store("", "trapa", "#0");               // 4
    Store("", "mov.w", "r2", "@(-2,fp)");   // 5
    EXPECT_TRUE(IsClearRegister(0));
    EXPECT_FALSE(IsClearRegister(1));
    EXPECT_TRUE(IsMoveToWorkRegister(1));
    EXPECT_FALSE(IsMoveFromWorkRegister(1));
    EXPECT_FALSE(IsMoveToWorkRegister(2));
    EXPECT_FALSE(IsMoveFromWorkRegister(2));
    EXPECT_TRUE(IsMoveFromWorkRegister(5));
    EXPECT_TRUE(LineClobbers(3, "r0", "r1"));
    EXPECT_TRUE(LineClobbers(4, "r0", "r1"));
    EXPECT_TRUE(LineClobbers(1, "r0", "r5"));
    EXPECT_FALSE(LineClobbers(1, "r0", "r1"));
}

TEST_F(PredicatesTest, CallsAndTrapsAreFoundWithinTheRangeOnly)
{
    Store("", "mov.w", "r0", "r1");  // 0
    Store("", "bsr", "\\div");       // 1
    Store("", "trapa", "#0");        // 2
    Store("", "mov.w", "r1", "r2");  // 3
    Store("", "jsr", "@r2");         // 4
    const struct {
        int first, last, found;
    } rows[] = {
        {0, 0, -1}, {0, 1, 1}, {1, 0, -1}, {-3, 4, 1}, {2, 2, 2}, {3, 3, -1}, {3, 4, 4}, {3, 99, 4}, {5, 99, -1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FindCallOrTrapIn(row.first, row.last), row.found) << row.first << ".." << row.last;
        // CallOrTrapBetween gives the yes/no answer of the same search.
        EXPECT_EQ(CallOrTrapBetween(row.first, row.last), row.found >= 0) << row.first << ".." << row.last;
    }
}

TEST_F(PredicatesTest, BaseRegistersMasksAndDecimals)
{
    const struct {
        const char* text;
        const char* base;
    } bases[] = {{"@(-4,fp)", "fp"}, {"@r2+", "r2"}, {"@(2,r5)", "r5"}, {"#3", ""}, {"\\ram+12", ""}};
    for (const auto& row : bases) {
        // reg starts as "x", so each row also checks that BaseRegister overwrites it, leaving it
        // empty for an immediate or a symbol.
        String8 reg = "x";
        BaseRegister(row.text, reg);
        EXPECT_EQ(reg, row.base) << row.text;
    }

    const struct {
        const char* text;
        int bit;
    } masks[] = {{"#1", 0}, {"#8", 3}, {"#128", 7}, {"#256", -1}, {"#3", -1}, {"#0", -1}, {"8", -1}, {"#h'08", -1}};
    for (const auto& row : masks)
        EXPECT_EQ(BitNumberOfMask(row.text), row.bit) << row.text;

    std::int64_t value = 0;
    EXPECT_TRUE(ReadDecimal("-32768", value));
    EXPECT_EQ(value, -32768);
    EXPECT_TRUE(ReadDecimal("+7", value));
    EXPECT_EQ(value, 7);
    // ReadDecimal refuses an empty text, a lone sign, trailing letters, a leading space or prefix,
    // and this 19-digit text. It accepts a leading minus or plus sign.
    for (const char* bad : {"", "-", "1a", "h'10", " 1", "1234567890123456789"})
        EXPECT_FALSE(ReadDecimal(bad, value)) << bad;
}

} // namespace
