// CASE statements after the dispatch passes, run on the simulated
// H8/300H: call tables with and without ELSE, threaded empty arms, chains
// that drop the tests of the default, and WITH bases across the calls.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

constexpr const char* Routines =
    "VAR K, T, N: INTEGER;\r\n"
    "PROCEDURE P0; BEGIN T := T + 100 END;\r\n"
    "PROCEDURE P1; BEGIN T := T + 1 END;\r\n"
    "PROCEDURE P2; BEGIN T := T + 2 END;\r\n"
    "PROCEDURE P3; BEGIN T := T + 3 END;\r\n"
    "PROCEDURE P4; BEGIN T := T + 4 END;\r\n"
    "PROCEDURE P5; BEGIN T := T + 5 END;";

// Each CASE runs for selectors below, inside and above its labels and
// sums what the arms add into its own variable.
TEST(CasePassesRun, ArmsThatEachCallOneRoutineInsideLoops)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        std::string(Routines) + "\r\nVAR T1, T2, T3, T4, T5, T6: INTEGER;",
        "T := 0; FOR K := -2 TO 12 DO CASE K OF 1: P1; 2: P2; 3: P3; 4: P4; 5: P5; 6: P1; 7: P2; 8: P3;\r\n"
        "  9: P4; 10: P5 ELSE P0 END; T1 := T;\r\n"
        "T := 0; FOR K := -2 TO 12 DO CASE K OF 1: P1; 2: P2; 3: P3; 4: P4; 5: P5; 6: P1; 7: P2; 8: P3;\r\n"
        "  9: P4; 10: P5 END; T2 := T;\r\n"
        "T := 0; FOR K := -2 TO 12 DO CASE K OF 1: P1; 2: P2; 3: ; 4: P4; 5: P5; 6: P1; 7: P2; 8: P3;\r\n"
        "  9: P4; 10: BEGIN P5; P1 END ELSE P0 END; T3 := T;\r\n"
        "T := 0; FOR K := 0 TO 5 DO CASE K OF 1: N := 1; 2: N := 2; 3: P0 ELSE P0 END; T4 := T;\r\n"
        "T := 0; FOR K := 0 TO 12 DO CASE K OF 1..5: P0; 6: P1 ELSE P0 END; T5 := T;\r\n"
        "T := 0; FOR K := 0 TO 12 DO CASE K OF 1..5: P1; 6: P0; 7..9: P2 ELSE P0 END; T6 := T",
        {{"T1", "530"}, {"T2", "30"}, {"T3", "528"}, {"T4", "400"}, {"T5", "1201"}, {"T6", "511"}});
}

// The table starts at entry 0 for a selector one below the lowest label
// and ends at the highest one; labels in a gap call the ELSE routine.
TEST(CasePassesRun, CallTableEdgesAndGaps)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        std::string(Routines) + "\r\nVAR T1, T2: INTEGER; B: BYTE;",
        "T := 0; FOR K := 19 TO 31 DO CASE K OF 20: P1; 21: P2; 23: P3; 24: P4; 25: P5; 26: P1;\r\n"
        "  27: P2; 28: P3; 29: P4; 30: P5 ELSE P0 END; T1 := T;\r\n"
        "T := 0; FOR B := 0 TO 255 DO CASE B OF 0: P1; 1: P2; 2: P3; 3: P4; 4: P5; 5: P1; 6: P2; 7: P3;\r\n"
        "  8: P4; 9: P5; 10: P1; 11: P2 ELSE P0 END; T2 := T",
        {{"T1", "330"}, {"T2", "24433"}});
}

// Inside WITH the base register survives the calls of the table and of a
// selector that calls a function.
TEST(CasePassesRun, WithBasesAcrossTheDispatchCalls)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        std::string(Routines) +
            "\r\nTYPE RR = RECORD F, G: INTEGER END; VAR R: RR; P: ^RR;\r\n"
            "FUNCTION Id(X: INTEGER): INTEGER; BEGIN Id := X END;",
        "P := @R; R.F := 0; R.G := 0; T := 0;\r\n"
        "WITH P^ DO FOR K := 0 TO 11 DO BEGIN\r\n"
        "  CASE K OF 1: P1; 2: P2; 3: P3; 4: P4; 5: P5; 6: P1; 7: P2; 8: P3; 9: P4; 10: P5 ELSE P0 END;\r\n"
        "  F := F + 1;\r\n"
        "  CASE Id(K) OF 1: G := G + 1; 2: G := G + 2 ELSE G := G + 10 END;\r\n"
        "  G := G + 100 END",
        {{"T", "230"}, {"R", "(F: 12; G: 1303)"}});
}

// Programs that print what Free Pascal prints for them: the arms' common
// lines and the shared tails of nested CASE statements.
TEST(CasePassesRun, HoistedLinesAndSharedTails)
{
    SKIP_WITHOUT_H8RUN();
    const ProgramCase rows[] = {
        // Every arm begins with the loads of a shift; the count's load sets
        // the flags that its loop tests behind a jump, and stays in the arms.
        {"the arms begin with a shift by a variable count",
         "PROGRAM P;\r\nVAR n, b, i, j, k: INTEGER;\r\nBEGIN\r\n  n := 0; b := 4; i := 0; j := 0;\r\n"
         "  FOR k := 1 TO 3 DO\r\n    CASE k OF 1: i := b SHR n; 2: j := b SHR n ELSE i := b SHR n + 1 END;\r\n"
         "  WRITELN(i, ' ', j)\r\nEND.\r\n",
         "5 4\r\n"},
        // Arm 1 shares the WRITELN's last lines; the inner CASE's arms also
        // share the call before them, which arm 1 must not run.
        {"an arm shares the tail below a nested CASE's common call",
         "PROGRAM P;\r\nVAR s: STRING[6]; b: BYTE; w, k: INTEGER;\r\nBEGIN\r\n  s := 'n'; b := 7; w := 9;\r\n"
         "  FOR k := 1 TO 3 DO\r\n    CASE k OF 1: WRITELN(s);\r\n"
         "      2: CASE b OF 7: WRITELN(w:7); ELSE WRITELN(b) END;\r\n    ELSE WRITELN(w:3)\r\n    END\r\nEND.\r\n",
         "n\r\n      9\r\n  9\r\n"},
    };
    ExpectOutputs(rows);
}

}  // namespace
