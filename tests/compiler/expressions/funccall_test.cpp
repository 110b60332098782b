// Function calls compiled in whole programs: the lines of the inline
// standard functions, of LENGTH over concatenations and of the calls of the
// program's own functions, and the errors of the code generation.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "error_table.h"
#include "statement_lines.h"

namespace {

constexpr const char* Declarations =
    "VAR I, I1, I2, I3, I4: INTEGER; L, L1, L2: LONGINT; B, B1, B2, B3, B4, B5, B6, B7, B8, B9: BYTE;\r\n"
    "  C, C1, C2, C3, C4: CHAR; S, T, U: STRING[20]; X, X1, X2, X3, X4: REAL; W: WORD;\r\n"
    "FUNCTION FI: INTEGER; BEGIN FI := 3 END;\r\n"
    "FUNCTION FS: STRING; BEGIN FS := 'ab' END;\r\n"
    "FUNCTION FX: REAL; BEGIN FX := 1.5 END;\r\n"
    "FUNCTION FB: BYTE; BEGIN FB := 4 END;\r\n";

// One statement's source and the exact assembler text expected for it, tabs and CRLF line ends
// included.
struct LinesCase {
    const char* statement;
    const char* lines;
};

// Compiles all statements as the body of a single program and then picks each statement's lines
// out of the shared output by its source text. Local labels number on across the cases in order,
// $2, $3, $4 in the first table, so inserting or reordering cases shifts the later expected
// labels.
void ExpectLines(const LinesCase* cases, std::size_t n)
{
    std::string body;
    for (std::size_t i = 0; i < n; ++i)
        body += std::string(cases[i].statement) + "\r\n";
    // Stores of locals just before the frame release are dead and dropped,
    // one after another; a call as the last statement keeps the others.
    const CompileOutcome outcome =
        CompileSource(std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + "W := FI\r\nEND.\r\n");
    // Without a finished compilation no statement's lines can be looked up; the assembler text
    // produced so far is printed to show where it stopped.
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(StatementLines(outcome.asmText, cases[i].statement), cases[i].lines) << cases[i].statement;
}

TEST(FunctionCall, InlineStandardFunctions)
{
    // ABS of a BYTE is a plain copy, with no sign test, and ABS of a REAL clears bit 7 of the
    // second byte of the value on the stack. A call result is already in r0, so its sign is set by
    // "and.w r0,r0" before the branch.
    const LinesCase cases[] = {
        {"I1 := ABS(I);",
         "\tmov.w\t@(-6,fp),r0\r\n\tbpl\t$2\r\n\tneg.w\tr0\r\n$2:\tmov.w\tr0,@(-8,fp)\r\n"},
        {"L1 := ABS(L);",
         "\tmov.l\t@(-18,fp),r0\r\n\tbpl\t$3\r\n\tneg.l\tr0\r\n$3:\tmov.l\tr0,@(-22,fp)\r\n"},
        {"B1 := ABS(B);",
         "\tmov.b\t@(-27,fp),r0\r\n\tmov.b\tr0,@(-28,fp)\r\n"},
        {"X1 := ABS(X);",
         "\tlea\t@(-112,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\loadr\r\n\tmov.b\t@(1,sp),r0\r\n\tbclr\t#7,r0\r\n\tmov.b\tr0,@(1,sp)\r\n\tlea\t@(-118,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\storer\r\n"},
        {"I2 := ABS(FI);",
         "\tbsr\tFI.4\r\n\tand.w\tr0,r0\r\n\tbpl\t$4\r\n\tneg.w\tr0\r\n$4:\tmov.w\tr0,@(-10,fp)\r\n"},
        {"C1 := SUCC(C);",
         "\tmov.b\t@(-37,fp),r0\r\n\tinc.b\t#1,r0\r\n\tmov.b\tr0,@(-38,fp)\r\n"},
        {"I3 := PRED(I);",
         "\tmov.w\t@(-6,fp),r0\r\n\tdec.w\t#1,r0\r\n\tmov.w\tr0,@(-12,fp)\r\n"},
        {"L2 := SUCC(L);",
         "\tmov.l\t@(-18,fp),r0\r\n\tinc.l\t#1,r0\r\n\tmov.l\tr0,@(-26,fp)\r\n"},
        {"C2 := UPCASE(C);",
         "\tmov.b\t@(-37,fp),r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\upcase\r\n\tmov.b\tr0,@(-39,fp)\r\n"},
        {"I4 := TRUNC(X);",
         "\tlea\t@(-112,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\loadr\r\n\tbsr\t\\r2int\r\n\tmov.w\tr0,@(-14,fp)\r\n"},
        {"C3 := READKEY;",
         "\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\ich\r\n\tmov.b\tr0,@(-40,fp)\r\n"},
        {"L := SQRT(I);",
         "\tmov.w\t@(-6,fp),r0\r\n\texts.l\tr0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\sqrtl\r\n\tmov.l\tr0,@(-18,fp)\r\n"},
        {"X2 := SQRT(X);",
         "\tlea\t@(-112,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\loadr\r\n\tbsr\t\\sqrt\r\n\tlea\t@(-124,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\storer\r\n"},
        {"X3 := SIN(X);",
         "\tlea\t@(-112,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\loadr\r\n\tbsr\t\\sin\r\n\tlea\t@(-130,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\storer\r\n"},
        {"C4 := CHR(B);",
         "\tmov.b\t@(-27,fp),r0\r\n\tmov.b\tr0,@(-41,fp)\r\n"},
        {"B2 := ORD(C);",
         "\tmov.b\t@(-37,fp),r0\r\n\tmov.b\tr0,@(-29,fp)\r\n"},
    };
    ExpectLines(cases, std::size(cases));
}

TEST(FunctionCall, LengthAddsLengthBytes)
{
    // LENGTH is folded into additions of length bytes and the string is never built. A string
    // variable gives its first byte (S at -62), a literal its length ('ab' adds 2), a CHAR the
    // constant 1. A string function reserves 256 bytes of stack for its result and reads the byte
    // at @sp. When a call follows an operand, the length already in r0 is saved as a word across
    // the call.
    const LinesCase cases[] = {
        {"B1 := LENGTH(S);",
         "\tmov.b\t@(-62,fp),r0\r\n\tmov.b\tr0,@(-28,fp)\r\n"},
        {"B2 := LENGTH(C);",
         "\tmov.b\t#1,r0\r\n\tmov.b\tr0,@(-29,fp)\r\n"},
        {"B3 := LENGTH(S + 'ab');",
         "\tmov.b\t@(-62,fp),r0\r\n\tadd.b\t#2,r0\r\n\tmov.b\tr0,@(-30,fp)\r\n"},
        {"B4 := LENGTH(S + C);",
         "\tmov.b\t@(-62,fp),r0\r\n\tinc.b\t#1,r0\r\n\tmov.b\tr0,@(-31,fp)\r\n"},
        {"B5 := LENGTH(S + T + U);",
         "\tmov.b\t@(-62,fp),r0\r\n\tmov.b\t@(-84,fp),r1\r\n\tadd.b\tr1,r0\r\n\tmov.b\t@(-106,fp),r1\r\n\tadd.b\tr1,r0\r\n\tmov.b\tr0,@(-32,fp)\r\n"},
        {"B6 := LENGTH(FS);",
         "\tsub.l\t#256,sp\r\n\tbsr\tFS.5\r\n\tmov.b\t@sp,r0\r\n\tadd.l\t#256,sp\r\n\tmov.b\tr0,@(-33,fp)\r\n"},
        {"I := -LENGTH(S);",
         "\tmov.b\t@(-62,fp),r0\r\n\textu.w\tr0\r\n\tneg.w\tr0\r\n\tmov.w\tr0,@(-6,fp)\r\n"},
        {"B7 := LENGTH(S + FS);",
         "\tmov.b\t@(-62,fp),r0\r\n\tmov.w\tr0,@-sp\r\n\tsub.l\t#256,sp\r\n\tbsr\tFS.5\r\n\tmov.b\t@sp,r0\r\n\tadd.l\t#256,sp\r\n\tmov.w\t@sp+,r1\r\n\tadd.w\tr1,r0\r\n\tmov.b\tr0,@(-34,fp)\r\n"},
        {"B8 := LENGTH(FS + FS);",
         "\tsub.l\t#256,sp\r\n\tbsr\tFS.5\r\n\tmov.b\t@sp,r0\r\n\tadd.l\t#256,sp\r\n\tmov.w\tr0,@-sp\r\n\tsub.l\t#256,sp\r\n\tbsr\tFS.5\r\n\tmov.b\t@sp,r0\r\n\tadd.l\t#256,sp\r\n\tmov.w\t@sp+,r1\r\n\tadd.w\tr1,r0\r\n\tmov.b\tr0,@(-35,fp)\r\n"},
        // A CHAR-valued call has the known length 1: it is not made.
        {"B9 := LENGTH(READKEY);", "\tmov.b\t#1,r0\r\n\tmov.b\tr0,@(-36,fp)\r\n"},
    };
    ExpectLines(cases, std::size(cases));
}

// The sign of an INTEGER or LONGINT is tested whatever the argument's code
// left in the flags: after a multiplication (which sets none) the test is
// written as "and".
TEST(FunctionCall, AbsTestsTheSign)
{
    // Each ExpectLines call compiles its own program, so labels start again at $2. The product is
    // widened to a long in r1, hence the long test and negation.
    const LinesCase cases[] = {
        {"I1 := ABS(I * I2);",
         "\tmov.w\t@(-6,fp),r0\r\n\tmov.w\t@(-10,fp),r1\r\n\tmulxs.w\tr0,r1\r\n\tand.l\tr1,r1\r\n\tbpl\t$2\r\n\tneg.l\tr1\r\n$2:\tmov.w\tr1,@(-8,fp)\r\n"},
        {"I3 := I2 - ABS(I2);",
         "\tmov.w\t@(-10,fp),r0\r\n\tbpl\t$3\r\n\tneg.w\tr0\r\n$3:\tmov.w\t@(-10,fp),r1\r\n\tsub.w\tr0,r1\r\n\tmov.w\tr1,@(-12,fp)\r\n"},
    };
    ExpectLines(cases, std::size(cases));
}

TEST(FunctionCall, FunctionsOfTheProgram)
{
    // A REAL function gets 6 bytes of stack reserved for its result before the call, which \storer
    // then writes to X1. A BYTE result is stored into the INTEGER as a word straight from r0.
    const LinesCase cases[] = {
        // Under {$I+} the call is checked.
        {"{$I+} C := READKEY;",
         "\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\ich\r\n\ttrapa\t#0\r\n\tmov.b\tr0,@(-37,fp)\r\n"},
        {"X1 := FX;",
         "\tsub.l\t#6,sp\r\n\tbsr\tFX.6\r\n\tlea\t@(-118,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\storer\r\n"},
        {"I1 := FB;",
         "\tbsr\tFB.7\r\n\tmov.w\tr0,@(-8,fp)\r\n"},
    };
    ExpectLines(cases, std::size(cases));
}

TEST(FunctionCall, Errors)
{
    // Each entry pairs the declarations with a statement and the error number it must raise: ABS
    // of a WORD and of a CHAR both expect error 44.
    ExpectProgramErrors({
        {Declarations, "W := ABS(W);", 44},
        {Declarations, "C := ABS(C);", 44},
    });
}

} // namespace
