// IF statements whose passes drop a line that one way into a branch still
// needs, run on the simulated H8/300H; each program prints what Free Pascal
// prints for it.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

class IfReloadRun : public CpuTable {};

// The test loads the shift count; the THEN part's reload of it sets the
// flags that the shift loop tests first, behind a jump, so that a count of
// 0 shifts nothing.
TEST_P(IfReloadRun, AShiftByTheCountTheTestLoaded)
{
    SKIP_WITHOUT_H8RUN();
    const ProgramCase rows[] = {
        {"SHR of a word",
         "PROGRAM P;\r\nVAR n, m, b, i: INTEGER;\r\nBEGIN\r\n  n := 0; m := -1; b := 4; i := 4;\r\n"
         "  IF m < n THEN BEGIN i := b SHR n; WRITELN(i) END\r\nEND.\r\n",
         "4\r\n"},
        {"SHL of the variable assigned",
         "PROGRAM P;\r\nVAR n, m, i: INTEGER;\r\nBEGIN\r\n  n := 0; m := -1; i := 4;\r\n"
         "  IF m < n THEN BEGIN i := i SHL n; WRITELN(i) END\r\nEND.\r\n",
         "4\r\n"},
        {"SHL of a LONGINT",
         "PROGRAM P;\r\nVAR n, m: INTEGER; l: LONGINT;\r\nBEGIN\r\n  n := 0; m := -1; l := 70000;\r\n"
         "  IF m < n THEN BEGIN l := l SHL n; WRITELN(l) END\r\nEND.\r\n",
         "70000\r\n"},
        {"a BYTE count",
         "PROGRAM P;\r\nVAR n: BYTE; m, b, i: INTEGER;\r\nBEGIN\r\n  n := 0; m := -1; b := 4; i := 4;\r\n"
         "  IF m < n THEN BEGIN i := b SHR n; WRITELN(i) END\r\nEND.\r\n",
         "4\r\n"},
        {"an AND in the condition",
         "PROGRAM P;\r\nVAR n, m, b, i: INTEGER;\r\nBEGIN\r\n  n := 0; m := -1; b := 4; i := 4;\r\n"
         "  IF (m < n) AND (b > n) THEN BEGIN i := b SHR n; WRITELN(i) END\r\nEND.\r\n",
         "4\r\n"},
        {"a nested IF, and a BYTE count compared with a word",
         "PROGRAM P;\r\nVAR n, m, b, i: INTEGER; c: BYTE;\r\nBEGIN\r\n  n := 0; m := -1; b := 4; i := 4; c := 0;\r\n"
         "  IF m < n THEN IF b > n THEN BEGIN i := b SHR n; WRITELN(i) END;\r\n"
         "  IF m < c THEN BEGIN i := b SHL c; WRITELN(i) END;\r\n"
         "  IF c = 0 THEN BEGIN i := b SHL c; WRITELN(i) END\r\nEND.\r\n",
         "4\r\n4\r\n4\r\n"},
    };
    ExpectOutputs(rows);
}

class IfHoistShiftRun : public CpuTable {};

// Both branches begin with the loads of a shift by a variable count: they
// may move in front of the test only if the test's compare does not set the
// flags that the shift loop tests first.
TEST_P(IfHoistShiftRun, BothBranchesShiftByAVariableCount)
{
    SKIP_WITHOUT_H8RUN();
    const ProgramCase rows[] = {
        {"SHR in both branches",
         "PROGRAM P;\r\nVAR n, m, b, i, j: INTEGER;\r\nBEGIN\r\n  n := 0; m := -1; b := 4; i := 0; j := 0;\r\n"
         "  IF m < n THEN i := b SHR n ELSE j := b SHR n;\r\n  WRITELN(i, ' ', j);\r\n  n := 1; m := 5;\r\n"
         "  IF m < n THEN i := b SHR n ELSE j := b SHR n;\r\n  WRITELN(i, ' ', j)\r\nEND.\r\n",
         "4 0\r\n4 2\r\n"},
    };
    ExpectOutputs(rows);
}

// Both branches begin with the load of the display that the test makes
// after its first part, which can already have jumped to one of them.
TEST(IfHoistRun, ALoadThatTheTestMakesAfterItsFirstJump)
{
    SKIP_WITHOUT_H8RUN();
    const ProgramCase rows[] = {
        {"AND: the first conjunct jumps to the ELSE part",
         "PROGRAM P;\r\nCONST tc: BYTE = 3;\r\nVAR l: LONGINT; b2: BYTE; v, i, j: INTEGER;\r\n"
         "PROCEDURE Q;\r\nBEGIN\r\n"
         "  IF (tc >= 4) AND (l > 0) THEN v := b2 ELSE j := i + 5;\r\n"
         "  WRITELN(v, ' ', j)\r\nEND;\r\n"
         "BEGIN\r\n  l := 100; b2 := 12; v := 12; i := 4; j := 0;\r\n  Q\r\nEND.\r\n",
         "12 9\r\n"},
        {"OR: the first disjunct jumps to the THEN part",
         "PROGRAM P;\r\nVAR m, k, g, h: INTEGER; x: REAL;\r\n"
         "PROCEDURE Q;\r\nVAR q: INTEGER;\r\nBEGIN\r\n  q := 3;\r\n"
         "  IF (NOT (q <> q)) OR (m <> k) THEN g := h ELSE x := m / 2;\r\n"
         "  WRITELN(g)\r\nEND;\r\n"
         "BEGIN\r\n  m := 5; k := 5; h := 20; g := 0; x := 0;\r\n  Q\r\nEND.\r\n",
         "20\r\n"},
        {"OR and AND mixed, each way taken",
         "PROGRAM P;\r\nVAR m, k, g, h: INTEGER;\r\n"
         "PROCEDURE Q;\r\nVAR a, b: INTEGER;\r\nBEGIN\r\n  a := 1; b := 2;\r\n"
         "  IF (a = 1) OR (m = k) THEN g := h ELSE g := m;\r\n  WRITELN(g);\r\n"
         "  IF (a = 2) AND (m = k) THEN g := m ELSE g := h;\r\n  WRITELN(g);\r\n"
         "  IF (a = 2) OR (b = 2) AND (m = k) THEN g := h + 1 ELSE g := m + 1;\r\n  WRITELN(g);\r\n"
         "  IF (a = 1) AND ((b = 3) OR (m = k)) THEN g := h + 2 ELSE g := m + 2;\r\n  WRITELN(g)\r\nEND;\r\n"
         "BEGIN\r\n  m := 5; k := 5; h := 20; g := 0;\r\n  Q\r\nEND.\r\n",
         "20\r\n20\r\n21\r\n22\r\n"},
    };
    ExpectOutputs(rows);
}

INSTANTIATE_CPU_TABLE(IfReloadRun);

INSTANTIATE_CPU_TABLE(IfHoistShiftRun);

}  // namespace
