// BOOLEAN values and their stores where the exact lines matter: the word
// on the stack turned into a register, the single-bit test and the byte
// operators between BOOLEAN variables.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "statement_lines.h"

namespace {

constexpr const char* Declarations =
    "VAR B1, B2, B3: BOOLEAN; I: INTEGER; Y: BYTE; W: WORD;\r\n";

// The lines of B1 := condition with the condition code in the middle: the
// register cleared before it, stepped to 1 after it and stored at $3.
std::string Around(const std::string& condition)
{
    return "\txor.w\tr1,r1\r\n" + condition + "\tinc.w\t#1,r1\r\n$3:\tmov.b\tr1,@(-5,fp)\r\n";
}

TEST(BooleanValue, LinesOfTheStores)
{
    const struct {
        const char* statement;
        std::string lines;
    } cases[] = {
        // The word pushed for the value becomes a register cleared before
        // the condition and stepped to 1 on the true path.
        {"B1 := I > 0;",
         "\txor.w\tr1,r1\r\n\tmov.w\t@(-10,fp),r0\r\n\tble\t$3\r\n\tinc.w\t#1,r1\r\n"
         "$3:\tmov.b\tr1,@(-5,fp)\r\n"},
        {"B1 := (Y AND 8) <> 0;",
         "\tmov.b\t@(-11,fp),r0\r\n\tand.w\t#8,r0\r\n\tshlr.w\t#1,r0\r\n\tshlr.w\t#1,r0\r\n"
         "\tshlr.w\t#1,r0\r\n\tmov.b\tr0,@(-5,fp)\r\n"},
        {"B1 := (Y AND 8) = 0;",
         "\tmov.b\t@(-11,fp),r0\r\n\tand.w\t#8,r0\r\n\tshlr.w\t#1,r0\r\n\tshlr.w\t#1,r0\r\n"
         "\tshlr.w\t#1,r0\r\n\txor.b\t#1,r0\r\n\tmov.b\tr0,@(-5,fp)\r\n"},
        {"B1 := B2 AND B3;",
         "\tmov.b\t@(-6,fp),r0\r\n\tmov.b\t@(-7,fp),r1\r\n\tand.b\tr1,r0\r\n\tmov.b\tr0,@(-5,fp)\r\n"},
        // The relation's branch to the false label: signed for INTEGER,
        // unsigned for bytes and WORD, the opposite one under NOT.
        {"B1 := I < 3;", Around("\tmov.w\t@(-10,fp),r0\r\n\tcmp.w\t#3,r0\r\n\tbge\t$3\r\n")},
        {"B1 := Y < 3;", Around("\tmov.b\t@(-11,fp),r0\r\n\tcmp.b\t#3,r0\r\n\tbcc\t$3\r\n")},
        {"B1 := W < 3;", Around("\tmov.w\t@(-14,fp),r0\r\n\tcmp.w\t#3,r0\r\n\tbcc\t$3\r\n")},
        {"B1 := NOT (I < 3);", Around("\tmov.w\t@(-10,fp),r0\r\n\tcmp.w\t#3,r0\r\n\tblt\t$3\r\n")},
        // AND: both compares branch to the false label; the label between
        // them is not placed, nothing goes there.
        {"B1 := (I = 1) AND (Y = 2);",
         Around("\tmov.w\t@(-10,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbne\t$3\r\n\tmov.b\t@(-11,fp),r0\r\n"
                "\tcmp.b\t#2,r0\r\n\tbne\t$3\r\n")},
        // ODD's value is read from the register each ODD masked.
        {"B1 := B2 AND ODD(I);",
         "\tmov.w\t@(-10,fp),r0\r\n\tand.w\t#1,r0\r\n\tmov.b\t@(-6,fp),r1\r\n\tand.b\tr0,r1\r\n"
         "\tmov.b\tr1,@(-5,fp)\r\n"},
        {"B1 := ODD(I) XOR ODD(I);",
         "\tmov.w\t@(-10,fp),r0\r\n\tand.w\t#1,r0\r\n\tmov.w\t@(-10,fp),r1\r\n\tand.w\t#1,r1\r\n"
         "\txor.b\tr0,r1\r\n\tmov.b\tr1,@(-5,fp)\r\n"},
        {"B1 := NOT B2;", "\tmov.b\t@(-6,fp),r0\r\n\tbnot\t#0,r0\r\n\tmov.b\tr0,@(-5,fp)\r\n"},
        // OR branches to the true label after its left operand.
        {"B1 := (I = 1) OR (I = 2);",
         "\txor.w\tr1,r1\r\n\tmov.w\t@(-10,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbeq\t$2\r\n"
         "\tcmp.w\t#2,r0\r\n\tbne\t$3\r\n$2:\tinc.w\t#1,r1\r\n$3:\tmov.b\tr1,@(-5,fp)\r\n"},
    };
    for (const auto& c : cases) {
        const std::string source = std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + c.statement +
                                   "\r\nI := 0\r\nEND.\r\n";
        const CompileOutcome out = CompileSource(source);
        ASSERT_TRUE(out.finished) << c.statement << "\n" << out.asmText;
        EXPECT_EQ(StatementLines(out.asmText, c.statement), c.lines) << c.statement;
    }
}

} // namespace
