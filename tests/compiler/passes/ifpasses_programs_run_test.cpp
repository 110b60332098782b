// IF statements whose passes move or drop lines, run on the simulated
// H8/300H: shapes found in whole programs where the moved code was wrong.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

TEST(IfPassesRun, HoistingRenamesNoRegisterTheTestReadsBeforeSettingIt)
{
    SKIP_WITHOUT_H8RUN();
    // A binary search: both branches begin with the load of MID, which the
    // test reads from the register of the assignment before it; renaming
    // that register in the test would index with a stale value.
    ExpectProgramValues("VAR D: ARRAY[1..5] OF INTEGER; LO, HI, MID, KEY, F, I: INTEGER;",
                        "FOR I := 1 TO 5 DO D[I] := I * 10;\r\n"
                        "KEY := 20; LO := 1; HI := 5; F := 0;\r\n"
                        "WHILE LO <= HI DO BEGIN\r\n"
                        "  MID := (LO + HI) DIV 2;\r\n"
                        "  IF D[MID] = KEY THEN BEGIN F := MID; LO := HI + 1 END\r\n"
                        "  ELSE IF D[MID] < KEY THEN LO := MID + 1 ELSE HI := MID - 1\r\n"
                        "END;",
                        {{"F", "2"}, {"LO", "3"}, {"HI", "2"}});
}

TEST(IfPassesRun, ElseBranchKeepsALoadThatTheTestPushedAndUsedUp)
{
    SKIP_WITHOUT_H8RUN();
    // The ELSE branch's test begins with the same push of R as the first
    // test; the first compare has taken that value off the stack.
    ExpectProgramValues("VAR R: REAL; X1, X2: INTEGER;",
                        "R := 1;\r\n"
                        "IF R < 0 THEN X1 := 1 ELSE IF R = 0 THEN X1 := 2 ELSE X1 := 3;\r\n"
                        "R := 0;\r\n"
                        "IF R < 0 THEN X2 := 1 ELSE IF R = 0 THEN X2 := 2 ELSE X2 := 3;",
                        {{"X1", "3"}, {"X2", "2"}});
}

// A test that calls a routine: lines that both branches begin with and that
// end in a push may run before it only when what they leave behind is on
// the stack.  Each program runs the branch that the moved lines spoil.
TEST(IfPassesRun, CommonLinesBeforeACallingTest)
{
    SKIP_WITHOUT_H8RUN();
    const ProgramCase rows[] = {
        // The common lines load the address of S into a register that the
        // ELSE branch goes on reading (for L, next to S); the compare's calls
        // destroy it.
        {"a branch reads a register the common lines set",
         "PROGRAM P;\r\nVAR L: LONGINT; S: STRING; X: REAL;\r\n"
         "PROCEDURE Q;\r\nBEGIN\r\n"
         "  IF X = 100.75 THEN S := 'eb2c'\r\n"
         "  ELSE BEGIN DELETE(S, 4, L AND 7); WRITELN(S) END\r\n"
         "END;\r\n"
         "BEGIN L := 1; S := 'xy2xy2X'; X := 0.125; Q END.\r\n",
         "xy2y2X\r\n"},
        // The store of I would come before the test that reads it.
        {"the common lines store what the test reads",
         "PROGRAM P;\r\nVAR I: INTEGER; S: STRING;\r\n"
         "PROCEDURE P1(VAR T: STRING); BEGIN WRITELN('then ', T) END;\r\n"
         "PROCEDURE P2(VAR T: STRING); BEGIN WRITELN('else ', T) END;\r\n"
         "BEGIN\r\n  I := 1; S := 'abc';\r\n"
         "  IF I + 0.5 = 1.5 THEN BEGIN I := 5; P1(S) END ELSE BEGIN I := 5; P2(S) END\r\n"
         "END.\r\n",
         "then abc\r\n"},
        // The test's function changes the string that both branches load.
        {"the test's function changes what the common lines read",
         "PROGRAM P;\r\nVAR S: STRING;\r\n"
         "FUNCTION CHANGED: BOOLEAN; BEGIN S := 'changed'; CHANGED := TRUE END;\r\n"
         "BEGIN\r\n  S := 'abc';\r\n"
         "  IF CHANGED THEN WRITELN(S, 'a') ELSE WRITELN(S, 'b')\r\n"
         "END.\r\n",
         "changeda\r\n"},
    };
    ExpectOutputs(rows);
}

}  // namespace
