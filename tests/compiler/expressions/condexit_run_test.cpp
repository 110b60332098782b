// A conditional EXIT after a compound condition, run under every CPU: the
// label behind the EXIT is reached from each conjunct's branch, so a value
// loaded between them is not in its register there.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

// A fixture parameterised by CPU; INSTANTIATE_CPU_TABLE runs every case under each CPU.
class ConditionalExitRun : public CpuTable {};

// Each case holds a name, a program in CRLF lines and the expected output. In every case the
// condition is false, so the program must print 1. K is first loaded by the second conjunct's
// compare, after the first conjunct's branch. The path that skips the second conjunct reaches K +
// 1 without K in a register, so K must be loaded again there; reusing the register would print
// something else.
constexpr ProgramCase ConditionalExitCases[] = {
    {"AND in a procedure",
     "PROGRAM P;\r\nVAR A, T: INTEGER; M: ARRAY [1..3] OF INTEGER;\r\n"
     "PROCEDURE Q;\r\nVAR K, J: INTEGER;\r\n"
     "BEGIN K := 0; J := 2; M[J] := 40; IF (A > 10) AND (T <= K) THEN EXIT; K := K + 1; WRITELN(K) END;\r\n"
     "BEGIN A := 5; T := -300; Q END.\r\n",
     "1\r\n"},
    {"OR in a procedure",
     "PROGRAM P;\r\nVAR A, T: INTEGER; M: ARRAY [1..3] OF INTEGER;\r\n"
     "PROCEDURE Q;\r\nVAR K, J: INTEGER;\r\n"
     "BEGIN K := 0; J := 2; M[J] := 40; IF (A > 10) OR (T > K) THEN EXIT; K := K + 1; WRITELN(K) END;\r\n"
     "BEGIN A := 5; T := -300; Q END.\r\n",
     "1\r\n"},
    {"AND in a function",
     "PROGRAM P;\r\nVAR A, T: INTEGER; M: ARRAY [1..3] OF INTEGER;\r\n"
     "FUNCTION F: INTEGER;\r\nVAR K, J: INTEGER;\r\n"
     "BEGIN F := 7; K := 0; J := 2; M[J] := 40; IF (A > 10) AND (T <= K) THEN EXIT; F := K + 1 END;\r\n"
     "BEGIN A := 5; T := -300; WRITELN(F) END.\r\n",
     "1\r\n"},
    {"result assigned before the EXIT",
     "PROGRAM P;\r\nVAR A, T: INTEGER; M: ARRAY [1..3] OF INTEGER;\r\n"
     "FUNCTION F: INTEGER;\r\nVAR K, J: INTEGER;\r\n"
     "BEGIN K := 0; J := 2; M[J] := 40; F := 3;\r\n"
     "IF (A > 10) AND (T <= K) THEN BEGIN F := 9; EXIT END; F := K + 1 END;\r\n"
     "BEGIN A := 5; T := -300; WRITELN(F) END.\r\n",
     "1\r\n"},
    {"result assigned in place of the EXIT",
     "PROGRAM P;\r\nVAR A, T: INTEGER; M: ARRAY [1..3] OF INTEGER;\r\n"
     "FUNCTION F: INTEGER;\r\nVAR K, J: INTEGER;\r\n"
     "BEGIN K := 0; J := 2; M[J] := 40; F := 3;\r\n"
     "IF (A > 10) AND (T <= K) THEN F := 9; IF K = 0 THEN F := K + 1 END;\r\n"
     "BEGIN A := 5; T := -300; WRITELN(F) END.\r\n",
     "1\r\n"},
    {"the second conjunct true alone",
     "PROGRAM P;\r\nVAR A, T: INTEGER; M: ARRAY [1..3] OF INTEGER;\r\n"
     "PROCEDURE Q;\r\nVAR K, J: INTEGER;\r\n"
     "BEGIN K := 0; J := 2; M[J] := 40; IF (A > 10) AND (T <= K) THEN EXIT; K := K + 1; WRITELN(K) END;\r\n"
     "BEGIN A := 50; T := 300; Q END.\r\n",
     "1\r\n"},
};

// ExpectOutputs takes the whole table, so each case is checked under the CPU of this
// instantiation.
TEST_P(ConditionalExitRun, ValueLoadedBetweenTheConjunctsIsLoadedAgain)
{
    SKIP_WITHOUT_H8RUN();
    ExpectOutputs(ConditionalExitCases);
}

INSTANTIATE_CPU_TABLE(ConditionalExitRun);

}  // namespace
