// READ and READLN compiled in whole programs: the run-time calls of each
// kind of item and file, the lines where the exact instructions matter, and
// the errors of the statements.

#include <gtest/gtest.h>

#include <string>

#include "io_calls.h"

namespace {

constexpr const char* Declarations =
    "TYPE REC4 = RECORD A, B, C, D: CHAR END; EMPTY = RECORD CASE BYTE OF 0: () END;\r\n"
    "VAR C: CHAR; I: INTEGER; L: LONGINT; X: REAL; S, S2: STRING[10]; W: WORD; B: BYTE;\r\n"
    "  T: TEXT; FI: FILE OF INTEGER; V: REC4; Z: EMPTY; D: 1..9; F: BOOLEAN; PT: ^INTEGER;\r\n"
    "  A: ARRAY [1..3] OF CHAR;\r\n";

// The last statement calls, so that the optimizer keeps the stores before it.
std::string Program(const std::string& body)
{
    return std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + "WRITELN('end')\r\nEND.\r\n";
}

// With {$I+}: the I/O check after every call of an I/O routine.
std::string CheckedProgram(const std::string& body) { return "{$I+}\r\n" + Program(body); }

TEST(ReadStatement, RunTimeCallsOfEachItemAndFile)
{
    ExpectStatements(Program, IoCalls, {
        {"READ(C);", "\\ich"},
        {"READ(C, B, I, L, D);", "\\ich \\ich \\ich \\ich \\ich"},
        {"READ(AUX, C);", "\\ich"},
        {"READ(T, A[2]);", "\\ich"},
        {"READ(FI, I);", "\\ich"},
        {"READ(V);", "\\ich"},
        {"READ(Z);", ""},
        {"READ(PT^);", "\\ich"},
        {"READLN(C);", "\\readln"},
        {"READLN(I);", "\\readln \\val"},
        {"READLN(B, L, D);", "\\readln \\val \\readln \\val \\readln \\val"},
        {"READLN(X);", "\\readln \\asc2r \\storer"},
        {"READLN(S, S2);", "\\readln \\saves \\readln \\saves"},
        {"READLN(CON, S);", "\\readln \\saves"},
        {"READLN(AUX, I);", "\\rlnlst \\val"},
        {"READLN(T, S);", "\\rlnlst \\saves"},
    });
}

TEST(ReadStatement, IoCheckFollowsEveryReadingCall)
{
    // Without it (the first table) the same statements have no "trapa".
    ExpectStatements(CheckedProgram, IoCalls, {
        {"READ(AUX, C);", "\\ich trapa"},
        {"READ(V);", "\\ich trapa"},
        {"READLN(I, X);", "\\readln trapa \\val \\readln trapa \\asc2r \\storer"},
    });
}

TEST(ReadStatement, LinesOfTheStores)
{
    ExpectStatements(Program, SameLines, {
        {"READ(C);", "\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\ich\r\n\tmov.b\tr0,@(-5,fp)\r\n"},
        {"READ(I);",
         "\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\ich\r\n\textu.w\tr0\r\n\tmov.w\tr0,@(-8,fp)\r\n"},
        {"READ(L);",
         "\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\ich\r\n\tand.l\t#h'000000ff,r0\r\n"
         "\tmov.l\tr0,@(-12,fp)\r\n"},
        {"READLN(C);",
         "\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\readln\r\n\tmov.b\t@sp,r0\r\n\tbeq\t$2\r\n"
         "\tmov.b\t@(1,sp),r0\r\n$2:\tadd.l\t#256,sp\r\n\tmov.b\tr0,@(-5,fp)\r\n"},
    });
}

TEST(ReadStatement, Errors)
{
    ExpectErrors(Program, {
        {"READ", 4},
        {"READLN", 4},
        {"READ C", 4},
        {"READ(AUX)", 3},
        {"READ(T)", 3},
        {"READLN(T)", 3},
        {"READLN(AUX C)", 3},
        {"READ(C; I)", 5},
        {"READLN(C I)", 5},
        // What READ cannot take one character into.
        {"READ(W)", 24},
        {"READ(X)", 24},
        {"READ(F)", 24},
        {"READ(S)", 24},
        {"READ(PT)", 24},
        {"READ(A)", 24},
        {"READ(5)", 27},
        {"READ(I + 1)", 27},
        {"READ(C, 'x')", 27},
        {"READLN(AUX, 'x')", 27},
        {"READLN(V)", 41},
        {"READLN(FI, I)", 44},
        {"READLN(F)", 44},
        {"READLN(W)", 44},
        {"READLN(PT)", 44},
    });
}

}  // namespace
