// Procedure-call statements compiled in whole programs: the lines of the
// standard procedures with code of their own, of plain run-time calls with
// and without the I/O check, of calls of the program's own procedures, and
// the errors of the statement.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "error_table.h"
#include "statement_lines.h"

namespace {

// Frame offsets: I -6, S -18, X -24, E -26, P -30, F -562, G -1094,
// BUF -1350, L -1354, Q65 -1358, SR -1382.
constexpr const char* Declarations =
    "TYPE R10 = RECORD A, B: LONGINT; C: INTEGER END; PR = ^R10; A65 = ARRAY [1..65535] OF BYTE;\r\n"
    "VAR I: INTEGER; S: STRING[10]; X: REAL; E: INTEGER; P: PR; F: TEXT; G: FILE OF INTEGER;\r\n"
    "  BUF: ARRAY [0..255] OF BYTE; L: LONGINT; Q65: ^A65; SR: SEARCHREC;\r\n";

TEST(StandardProcedures, LinesOfEachCall)
{
    const struct {
        const char* statement;
        const char* lines;
    } cases[] = {
        {"STR(I, S);",
         "\tmov.w\t@(-6,fp),r0\r\n\texts.l\tr0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\str\r\n"
         "\tmov.w\t#10,r0\r\n\tmov.w\tr0,@-sp\r\n\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\saves\r\n"},
        {"STR(I:5, S);",
         "\tmov.w\t@(-6,fp),r0\r\n\texts.l\tr0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\str\r\n"
         "\tmov.w\t#5,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\adjlng\r\n"
         "\tmov.w\t#10,r0\r\n\tmov.w\tr0,@-sp\r\n\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\saves\r\n"},
        // The width 3 and the decimals 1, pushed as one long word.
        {"STR(X, S);",
         "\tsub.l\t#256,sp\r\n\tlea\t@(-24,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\loadr\r\n"
         "\tmov.l\t#h'00010003,r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\r2asc\r\n"
         "\tmov.w\t#10,r0\r\n\tmov.w\tr0,@-sp\r\n\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\saves\r\n"},
        {"VAL(S, I, E);", "\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\lods\r\n\tbsr\t\\val\r\n"
                          "\tmov.w\tr0,@(-6,fp)\r\n\tmov.w\tr1,@(-26,fp)\r\n"},
        // The real's place is worked out first; the error position is
        // stored before "\storer", which keeps no work register.
        {"VAL(S, X, E);",
         "\tsub.l\t#6,sp\r\n\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\lods\r\n\tbsr\t\\asc2r\r\n"
         "\tlea\t@(-24,fp),r0\r\n\tmov.w\tr1,@(-26,fp)\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\storer\r\n"},
        {"NEW(P);", "\tmov.w\t#10,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\new\r\n\tmov.l\tr0,@(-30,fp)\r\n"},
        {"DISPOSE(P);",
         "\tlea\t@(-30,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tmov.w\t#10,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\dispose\r\n"},
        {"NEW(Q65);", "\tmov.w\t#65535,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\new\r\n\tmov.l\tr0,@(-1358,fp)\r\n"},
        {"ASSIGN(F, 'X');", "\tlea\t@(-562,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\lodsi\r\n\tdb\t  1,'X'\r\n"
                            "\tmov.w\t#1,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\assign\r\n"},
        {"ASSIGN(G, 'X');", "\tlea\t@(-1094,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\lodsi\r\n\tdb\t  1,'X'\r\n"
                            "\txor.w\tr0,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\assign\r\n"},
        {"BLOCKREAD(F, BUF, L);",
         "\tlea\t@(-562,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tlea\t@(-1350,fp),r0\r\n\tmov.l\tr0,@-sp\r\n"
         "\tlea\t@(-1354,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\blockread\r\n\ttrapa\t#0\r\n"},
        {"RESET(F);", "\tlea\t@(-562,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\reset\r\n\ttrapa\t#0\r\n"},
        {"BLOCKWRITE(F, BUF, L);",
         "\tlea\t@(-562,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tlea\t@(-1350,fp),r0\r\n\tmov.l\tr0,@-sp\r\n"
         "\tlea\t@(-1354,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\blockwrite\r\n"},
        {"CLOSE(F);", "\tlea\t@(-562,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\close\r\n"},
        {"DELETE(S, 2, I);", "\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tmov.w\t#2,r0\r\n\tmov.w\tr0,@-sp\r\n"
                             "\tmov.w\t@(-6,fp),r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\t\\delete\r\n"},
        {"MKDIR(S);", "\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\lods\r\n\tbsr\t\\mkdir\r\n"},
        {"FINDFIRST('*.*', 0, SR);", "\tbsr\t\\lodsi\r\n\tdb\t  3,'*.*'\r\n\txor.w\tr0,r0\r\n\tmov.w\tr0,@-sp\r\n"
                                     "\tlea\t@(-1382,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tbsr\t\\findfirst\r\n"},
        {"RENAME(F, S);", "\tlea\t@(-562,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tlea\t@(-18,fp),r0\r\n\tmov.l\tr0,@-sp\r\n"
                          "\tbsr\t\\lods\r\n\tbsr\t\\rename\r\n"},
        {"GETFTIME(F, L);", "\tlea\t@(-562,fp),r0\r\n\tmov.l\tr0,@-sp\r\n\tlea\t@(-1354,fp),r0\r\n\tmov.l\tr0,@-sp\r\n"
                            "\tbsr\t\\getftime\r\n"},
    };
    std::string body;
    for (const auto& c : cases) {
        // The I/O check is on for the first two routines that do I/O.
        if (std::string(c.statement).rfind("BLOCKREAD", 0) == 0)
            body += "{$I+}\r\n";
        if (std::string(c.statement).rfind("BLOCKWRITE", 0) == 0)
            body += "{$I-}\r\n";
        body += std::string(c.statement) + "\r\n";
    }
    const CompileOutcome outcome =
        CompileSource(std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + "END.\r\n");
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    for (const auto& c : cases)
        EXPECT_EQ(StatementLines(outcome.asmText, c.statement), c.lines) << c.statement;
}

constexpr const char* ProgramWithRoutines =
    "PROGRAM P;\r\nPROCEDURE FW(A: INTEGER); FORWARD;\r\nPROCEDURE EXT(A: INTEGER); EXTERNAL;\r\n"
    "VAR I: INTEGER;\r\nPROCEDURE USER;\r\nBEGIN\r\nFW(1);\r\nEXT(2);\r\nIF I > 0 THEN EXIT;\r\n"
    "I := 1\r\nEND;\r\nPROCEDURE FW(A: INTEGER); BEGIN END;\r\nPROCEDURE NOEXIT; BEGIN I := 2 END;\r\n"
    "BEGIN\r\nUSER;\r\nNOEXIT\r\nEND.\r\n";

constexpr const char* UnitWithRoutines =
    "UNIT U;\r\nINTERFACE\r\nVAR V: INTEGER;\r\nPROCEDURE A(X: INTEGER);\r\nPROCEDURE B;\r\n"
    "IMPLEMENTATION\r\nPROCEDURE B;\r\nBEGIN\r\nA(1);\r\nV := 1\r\nEND;\r\n"
    "PROCEDURE A(X: INTEGER);\r\n  PROCEDURE INNER;\r\n  BEGIN\r\n  A(2);\r\n  V := 2\r\n  END;\r\n"
    "BEGIN\r\nINNER;\r\nA(3);\r\nV := 3\r\nEND;\r\nEND.\r\n";

constexpr const char* ProgramWithAbsoluteRoutine =
    "PROGRAM P;\r\nPROCEDURE AB(X: INTEGER); ABSOLUTE $1000;\r\nBEGIN\r\nAB(5);\r\nAB(6)\r\nEND.\r\n";

// A FORWARD procedure is called by its body's label before the body, an
// EXTERNAL one by its plain name, an ABSOLUTE one by the label its equ
// line defines.  An interface routine is called by its
// body's label, except from a routine nested in that body, which is
// compiled before the body's entry and uses the interface's jump line.
TEST(ProcedureCalls, CallLabels)
{
    const struct {
        const char* source;
        const char* statement;
        const char* lines;
    } cases[] = {
        {ProgramWithRoutines, "FW(1);", "\tmov.w\t#1,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\tFW.2\r\n"},
        {ProgramWithRoutines, "EXT(2);", "\tmov.w\t#2,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\tEXT\r\n"},
        {ProgramWithRoutines, "USER;", "\tbsr\tUSER.5\r\n"},
        {ProgramWithAbsoluteRoutine, "AB(5);", "\tmov.w\t#5,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\tAB.2\r\n"},
        {UnitWithRoutines, "A(1);", "\tmov.w\t#1,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\tA.4\r\n"},
        {UnitWithRoutines, "A(2);", "\tmov.w\t#2,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\tA\r\n"},
        {UnitWithRoutines, "A(3);", "\tmov.w\t#3,r0\r\n\tmov.w\tr0,@-sp\r\n\tbsr\tA.4\r\n"},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(c.source);
        ASSERT_TRUE(outcome.finished) << outcome.asmText;
        EXPECT_EQ(StatementLines(outcome.asmText, c.statement), c.lines) << c.statement;
    }
}

// EXIT branches to "$00", which the exit code then defines; a procedure
// without EXIT has no such label.
TEST(ProcedureCalls, ExitBranchesToTheExitLabel)
{
    const CompileOutcome outcome = CompileSource(ProgramWithRoutines);
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    const std::string& text = outcome.asmText;
    EXPECT_NE(StatementLines(text, "IF I > 0 THEN EXIT;").find("\tbgt\t$00\r\n"), std::string::npos) << text;
    const std::size_t exit = text.find("$00:\tmov.l\tfp,sp\r\n");
    EXPECT_NE(exit, std::string::npos) << text;
    EXPECT_EQ(text.find("$00:", exit + 1), std::string::npos) << text;
}

TEST(ProcedureCalls, Errors)
{
    ExpectProgramErrors({
        {"PROCEDURE Q; BEGIN END;", "Q(1)", 14},
        {"PROCEDURE Q(A: INTEGER); BEGIN END;", "Q", 4},
        {"PROCEDURE Q(A: INTEGER); BEGIN END;", "Q(1, 2)", 1},
        {"PROCEDURE Q(A, B: INTEGER); BEGIN END;", "Q(1)", 3},
        {"PROCEDURE Q(VAR A: INTEGER); BEGIN END;", "Q(3)", 41},
        {"VAR S: STRING;", "CLOSE(S)", 44},
        {"VAR S: STRING; W: WORD;", "STR(W, S)", 44},
        {"VAR S: STRING; C: CHAR;", "STR(C, S)", 44},
        {"VAR S: STRING; I: INTEGER;", "STR I, S", 4},
        {"VAR S: STRING; I: INTEGER;", "STR(I S)", 3},
        {"VAR S: STRING; I: INTEGER;", "STR(I, I)", 44},
        {"VAR S: STRING; C: CHAR; E: INTEGER;", "VAL(S, C, E)", 44},
        {"VAR S: STRING; I: INTEGER; E: BYTE;", "VAL(S, I, E)", 44},
        // The untyped pointer has no target whose size NEW could take.
        {"VAR P: POINTER;", "NEW(P)", 81},
        {"VAR P: POINTER;", "DISPOSE(P)", 81},
        // The size goes to the run-time routine as a word.
        {"TYPE A = ARRAY [1..65536] OF BYTE; VAR P: ^A;", "NEW(P)", 45},
        {"TYPE A = ARRAY [1..65536] OF BYTE; VAR P: ^A;", "DISPOSE(P)", 45},
        {"VAR I: INTEGER;", "NEW(I)", 44},
        {"VAR P: ^INTEGER;", "NEW(NIL)", 41},
        {"VAR P: ^INTEGER;", "NEW(P, P)", 1},
        {"VAR P: ^INTEGER;", "NEW(P", 5},
        {"VAR P: ^INTEGER;", "NEW P", 4},
        {"VAR F: TEXT;", "ASSIGN(F)", 3},
        {"PROCEDURE Q; INTERRUPT; BEGIN END;", "Q", 66},
    });
}

}  // namespace
