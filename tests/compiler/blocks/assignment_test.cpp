// Assignment statements compiled in whole programs: the lines of the forms
// where the exact instructions are the point (bit instructions, string
// routines with their inline data, unrolled and looped block copies), and
// the errors of the statement.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "error_table.h"
#include "statement_lines.h"

namespace {

constexpr const char* Declarations =
    "TYPE R12 = RECORD X, Y, Z: LONGINT END; R10 = RECORD X, Y: LONGINT; Z: INTEGER END;\r\n"
    "  BIG = ARRAY [1..140000] OF CHAR; A3 = ARRAY [1..3] OF CHAR;\r\n"
    "VAR B: BYTE; W: WORD; I: INTEGER; F: BOOLEAN; S: STRING[10]; C: CHAR;\r\n"
    "  A12, B12: R12; A10, B10: R10; PB: ^BIG; T3, U3: A3;\r\n";

TEST(Assignment, LinesOfTheSpecialForms)
{
    const struct {
        const char* statement;
        const char* lines;
    } cases[] = {
        {"B := B OR 4;", "\tlea\t@(-5,fp),r0\r\n\tbset\t#2,@r0\r\n"},
        {"B := 4 OR B;", "\tlea\t@(-5,fp),r0\r\n\tbset\t#2,@r0\r\n"},
        {"W := W OR 256;", "\tlea\t@(-8,fp),r0\r\n\tbset\t#0,@r0\r\n"},
        {"W := W OR 1;", "\tlea\t@(-8+1,fp),r0\r\n\tbset\t#0,@r0\r\n"},
        {"W := W XOR 512;", "\tlea\t@(-8,fp),r0\r\n\tbnot\t#1,@r0\r\n"},
        {"B := B AND 251;", "\tlea\t@(-5,fp),r0\r\n\tbclr\t#2,@r0\r\n"},
        {"I := I AND -9;", "\tlea\t@(-10+1,fp),r0\r\n\tbclr\t#3,@r0\r\n"},
        {"W := W AND 65531;", "\tmov.w\t@(-8,fp),r0\r\n\tand.w\t#65531,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n"},
        {"F := NOT F;", "\tlea\t@(-11,fp),r0\r\n\tbnot\t#0,@r0\r\n"},
        {"S := '';", "\txor.w\tr0,r0\r\n\tmov.b\tr0,@(-22,fp)\r\n"},
        {"S := 'abc';", "\tlea\t@(-22,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\movsi\r\n\tdb\t  3,'abc'\r\n"},
        // Each store of S is read before the next one: a store that the next
        // overwrites unread is dropped.
        {"S := C;", "\tmov.w\t#256,r0\r\n\tmov.b\t@(-23,fp),r0\r\n\tmov.w\tr0,@(-22,fp)\r\n"},
        {"S := S + 'x';", "\tlea\t@(-22,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\apdsi\r\n\tdb\t 10,  1,'x '\r\n"},
        {"S := S + C;",
         "\tlea\t@(-22,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tmov.b\t@(-23,fp),r0\r\n\tmov.w\tr0,@-sp\r\n"
         "\tbsr\t\\apdc\r\n\tdb\t10,0\r\n"},
        {"S := 'q';", "\tmov.w\t#113+256,r0\r\n\tmov.w\tr0,@(-22,fp)\r\n"},
        {"A12 := B12;",
         "\tlea\t@(-48,fp),r0\r\n\tlea\t@(-36,fp),r1\r\n\tmov.w\t#6,r2\r\n$2:\tmov.w\t@r0+,r3\r\n"
         "\tmov.w\tr3,@r1\r\n\tinc.l\t#2,r1\r\n\tdec.w\t#1,r2\r\n\tbne\t$2\r\n"},
        {"A10 := B10;",
         "\tmov.l\t@(-68,fp),r0\r\n\tmov.l\tr0,@(-58,fp)\r\n\tmov.l\t@(-68+4,fp),r0\r\n"
         "\tmov.l\tr0,@(-58+4,fp)\r\n\tmov.w\t@(-68+8,fp),r0\r\n\tmov.w\tr0,@(-58+8,fp)\r\n"},
        // One address for both sides: the target steps a copy of it; the
        // count does not fit a word.
        {"PB^ := PB^;",
         "\tmov.l\t@(-72,fp),r0\r\n\tlea\t@r0,r1\r\n\tmov.l\t#70000,r2\r\n$3:\tmov.w\t@r0+,r3\r\n"
         "\tmov.w\tr3,@r1\r\n\tinc.l\t#2,r1\r\n\tdec.l\t#1,r2\r\n\tbne\t$3\r\n"},
        // An odd size copies bytewise.
        {"T3 := U3;",
         "\tlea\t@(-80,fp),r0\r\n\tlea\t@(-76,fp),r1\r\n\tmov.w\t#3,r2\r\n$4:\tmov.b\t@r0+,r3\r\n"
         "\tmov.b\tr3,@r1\r\n\tinc.l\t#1,r1\r\n\tdec.w\t#1,r2\r\n\tbne\t$4\r\n"},
    };
    std::string body;
    for (const auto& c : cases)
        body += std::string(c.statement) + "\r\n";
    const CompileOutcome outcome =
        CompileSource(std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + "END.\r\n");
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    for (const auto& c : cases)
        EXPECT_EQ(StatementLines(outcome.asmText, c.statement), c.lines) << c.statement;
}

// The constant an identity leaves (I * 0) is a constant of its node's
// type: stored into a LONGINT it is cleared at the LONGINT's width, and an
// operator over it and another constant is folded.
TEST(Assignment, TheConstantOfAnIdentity)
{
    const char* statements[] = {"L := I * 0;", "J := ((I * 0) AND 32767) + 5;"};
    const char* lines[] = {"\txor.l\tr0,r0\r\n\tmov.l\tr0,@(-10,fp)\r\n",
                           "\tmov.w\t#5,r0\r\n\tmov.w\tr0,@(-12,fp)\r\n"};
    const CompileOutcome outcome =
        CompileSource(std::string("PROGRAM P;\r\nVAR I: INTEGER; L: LONGINT; J: INTEGER;\r\n") + "BEGIN\r\n" +
                      statements[0] + "\r\n" + statements[1] + "\r\nWRITELN(L, J)\r\nEND.\r\n");
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(StatementLines(outcome.asmText, statements[k]), lines[k]) << statements[k];
}

TEST(Assignment, Errors)
{
    ExpectProgramErrors({
        {"VAR B: BYTE;", "X := 1", 41},
        {"VAR B: BYTE;", "B = 1", 7},
        {"VAR B: BYTE;", "B := 'x'", 44},
        {"VAR S: STRING[5];", "S := 5", 44},
        {"CONST T: INTEGER = 5;", "T := 1", 41},  // a typed constant starts no statement
        {"TYPE A = ARRAY[1..2] OF BYTE; CONST T: A = (1, 2);", "T[1] := 3", 41},
        {"CONST T: INTEGER = 5;", "INC(T)", 41},
        {"CONST T: INTEGER = 5;", "READ(T)", 27},
        {"PROCEDURE H; INTERRUPT; BEGIN END;", "H", 66},
        // A function's result is assigned inside its own block only.
        {"FUNCTION F: INTEGER; BEGIN F := 1 END;", "F := 1", 66},
        {"FUNCTION F: INTEGER; BEGIN F := 1 END; PROCEDURE Q; BEGIN F := 2 END;", "", 66},
        {"FUNCTION F: INTEGER; BEGIN F := 1 END; PROCEDURE Q; PROCEDURE R; BEGIN F := 2 END; BEGIN END;", "", 66},
        {"FUNCTION F: INTEGER; PROCEDURE R; BEGIN F := 2 END; BEGIN F := 1 END;", "", 0},
        {"FUNCTION F: INTEGER; FUNCTION G: INTEGER; BEGIN G := 1; F := 2 END; BEGIN F := 1 END;", "", 0},
    });
}

}  // namespace
