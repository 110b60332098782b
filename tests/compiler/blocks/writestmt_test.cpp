// WRITE and WRITELN compiled in whole programs: the run-time calls of each
// kind of item and file, the lines where the exact instructions matter, and
// the errors of the statements.

#include <gtest/gtest.h>

#include <string>

#include "io_calls.h"

namespace {

constexpr const char* Declarations =
    "CONST K = 'x';\r\n"
    "TYPE REC3 = RECORD A, B, C: CHAR END; EMPTY = RECORD CASE BYTE OF 0: () END;\r\n"
    "VAR C: CHAR; I: INTEGER; L: LONGINT; X: REAL; S: STRING[10]; W: WORD; B: BYTE;\r\n"
    "  T: TEXT; FI: FILE OF INTEGER; FL: FILE OF LONGINT; FB: FILE OF BYTE; FC: FILE OF CHAR;\r\n"
    "  FR: FILE OF REC3; FX: FILE OF REAL; V: REC3; Z: EMPTY; D: 1..9;\r\n";

// The last statement calls, so that the optimizer keeps the stores before it.
std::string Program(const std::string& body)
{
    return std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + "WRITELN('end')\r\nEND.\r\n";
}

// With {$I+}: the I/O check after every call of an I/O routine.
std::string CheckedProgram(const std::string& body) { return "{$I+}\r\n" + Program(body); }

TEST(WriteStatement, RunTimeCallsOfEachItemAndFile)
{
    ExpectStatements(Program, IoCalls, {
        {"WRITELN;", "\\crlf"},
        {"WRITE('A');", "\\tch"},
        {"WRITELN('A');", "\\wrtlnc"},
        {"WRITE('A', 'B');", "\\tch \\tch"},
        {"WRITELN('A', 'B');", "\\tch \\wrtlnc"},
        {"WRITE(C:3);", "\\adjlng \\writes"},
        {"WRITELN(K:3);", "\\adjlng \\wrtlns"},
        {"WRITE(I);", "\\str \\writes"},
        {"WRITE(I:5);", "\\str \\adjlng \\writes"},
        {"WRITELN(L, B, W, D);", "\\str \\writes \\str \\writes \\str \\writes \\str \\wrtlns"},
        {"WRITE(X);", "\\loadr \\r2asc \\writes"},
        {"WRITELN(X:8:2);", "\\loadr \\r2asc \\wrtlns"},
        {"WRITE('abc');", "\\lodsi \\writes"},
        {"WRITELN(S:12);", "\\lods \\adjlng \\wrtlns"},
        {"WRITELN(S + 'x');", "\\lods \\addsi \\wrtlns"},
        {"WRITELN(AUX);", "\\crlf"},
        {"WRITELN(T);", "\\crlf"},
        {"WRITE(LST, I);", "\\str \\writes"},
        {"WRITELN(T, I, C);", "\\str \\writes \\wrtlnc"},
        {"WRITE(FC, I);", "\\str \\writes"},
        // Raw bytes of a typed file, one "\tch" per byte.
        {"WRITE(FB, I);", "\\tch"},
        {"WRITE(FI, I);", "\\tch \\tch"},
        {"WRITE(FL, L);", "\\tch \\tch \\tch \\tch"},
        {"WRITE(FI, C);", "\\tch"},
        {"WRITE(V);", "\\tch"},
        {"WRITE(FR, V);", "\\tch"},
        // A record without fields writes nothing.
        {"WRITE(Z);", ""},
    });
}

TEST(WriteStatement, IoCheckFollowsEveryWritingCall)
{
    ExpectStatements(CheckedProgram, IoCalls, {
        {"WRITELN;", "\\crlf trapa"},
        {"WRITELN('A', I:2);", "\\tch trapa \\str \\adjlng \\wrtlns trapa"},
        {"WRITELN(AUX);", "\\crlf trapa"},
        {"WRITE(FI, I);", "\\tch trapa \\tch trapa"},
        {"WRITE(V);", "\\tch trapa"},
    });
}

TEST(WriteStatement, LinesOfTheSpecialForms)
{
    ExpectStatements(Program, SameLines, {
        {"WRITELN;", "\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\crlf\r\n"},
        {"WRITE('A');",
         "\tmov.w\t#65,r0\r\n\tmov.w\tr0,@-sp\r\n\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\tch\r\n"},
        // A one-character string: the length 1 above the character, written
        // through a register (no immediate goes to memory).
        {"WRITE(K:3);",
         "\tsub.l\t#256,sp\r\n\tmov.w\t#120+256,r0\r\n\tmov.w\tr0,@sp\r\n\tmov.w\t#3,r0\r\n"
         "\tmov.w\tr0,@-sp\r\n\tbsr\t\\adjlng\r\n\tmov.l\t#\\con,r0\r\n\tmov.l\tr0,@-sp\r\n"
         "\tbsr\t\\writes\r\n"},
    });
}

TEST(WriteStatement, Errors)
{
    ExpectErrors(Program, {
        {"WRITE", 4},
        {"WRITE I", 4},
        {"WRITE(AUX)", 3},
        {"WRITE(T)", 3},
        {"WRITE(I; C)", 5},
        {"WRITE(I C)", 5},
        {"WRITELN(T I)", 5},
        {"WRITELN(V)", 41},
        {"WRITELN(AUX, V)", 41},
        {"WRITELN(FI)", 44},
        {"WRITELN(FI, I)", 44},
        {"WRITE(TRUE)", 44},
        {"WRITE(I = 1)", 44},
        {"WRITE(@I)", 44},
        {"WRITE(FX, I)", 44},       // no raw form for a component of that size
        {"WRITE(I:X)", 44},
        {"WRITE(X:2:S)", 44},
    });
}

}  // namespace
