// Registers that hold a value on one path only: an address the cache made
// after the first jump to a label is not trusted at that label, and a value
// in a register does not survive the run-time calls of the code after it.
// Each case runs a small program on the simulated H8/300H.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "run_helper.h"

namespace {

struct TJoinCase {
    const char* name;
    const char* declarations;
    const char* body;
    std::initializer_list<DumpedValue> expected;
};

void RunCases(std::initializer_list<TJoinCase> cases)
{
    for (const TJoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectProgramValues(c.declarations, c.body, c.expected);
    }
}

// Inside a procedure the globals are reached through the display pointer,
// which the cache remembers in a register.
TEST(JoinRun, CachedAddressesMadeAfterAJumpAreDroppedAtItsLabel)
{
    SKIP_WITHOUT_H8RUN();
    RunCases({
        {"display pointer loaded after the IN test's jumps, used by the store at the join",
         "VAR B2: BYTE; F1: BOOLEAN;\r\n"
         "PROCEDURE P; BEGIN F1 := ((B2 DIV 12) IN [1..9]) AND (F1 <> F1) END;",
         "B2 := 200; F1 := TRUE; P;",
         {{"F1", "FALSE"}, {"B2", "200"}}},
        {"element address computed on the right of AND, stored to after the value",
         "VAR I, J: INTEGER; F1, F2: BOOLEAN; A: ARRAY[0..3] OF INTEGER;\r\n"
         "PROCEDURE P; BEGIN F1 := (I > J) OR (F1 <> F1); F2 := (I < J) AND (A[I] = 2); A[I] := 7 END;",
         "I := 2; J := 1; F1 := FALSE; F2 := TRUE; A[2] := 2; A[0] := 0; P;",
         {{"F1", "TRUE"}, {"F2", "FALSE"}, {"A", "[0, 0, 7, 0]"}}},
    });
}

class JoinShiftRun : public CpuTable {};

// A shift by a variable count is a loop entered at its test by a "bra":
// the copy of the operand that the loop shifts lives across the jump.
TEST_P(JoinShiftRun, OperandCopiesCarriedIntoTheShiftLoop)
{
    SKIP_WITHOUT_H8RUN();
    RunCases({
        {"LONGINT, INTEGER, BYTE and WORD shifted by a variable and added to themselves",
         "VAR L3, KL0: LONGINT; I3, I, K: INTEGER; B, C: BYTE; W: WORD;\r\n"
         "PROCEDURE P; BEGIN\r\n"
         "I3 := ((L3 + (L3 SHR KL0)) SHL 3); I := (I3 + (I3 SHL K)) + 1; B := C + (C SHR K);\r\n"
         "W := (W SHL K) + W END;",
         "L3 := 2; KL0 := 0; K := 1; C := 240; W := 3; P;",
         {{"I3", "32"}, {"I", "97"}, {"B", "104"}, {"W", "9"}}},
    });
}

// String and REAL operators call run-time routines, which keep no work
// register: a BOOLEAN loaded before such an operand would be lost.
TEST(JoinRun, BooleanOperandsAroundStringAndRealRoutines)
{
    SKIP_WITHOUT_H8RUN();
    RunCases({
        {"string compare on the right of OR in a loop after a WRITELN",
         "VAR F1: BOOLEAN; S2: STRING; K: INTEGER;",
         "F1 := TRUE; S2 := 'A';\r\n"
         "FOR K := 1 TO 2 DO BEGIN WRITELN('K ', K); F1 := F1 OR (S2 + S2 = S2) END;",
         {{"F1", "TRUE"}}},
        {"REAL, string and REAL-sum compares on the right of AND, OR and <>",
         "VAR B1, V0, V1, V2, V3, V4: BOOLEAN; X, Y: REAL; S1, S2: STRING;",
         "B1 := TRUE; X := 2.0; Y := 1.0; S1 := 'AB'; S2 := 'AB';\r\n"
         "V0 := B1 AND (X > Y); V1 := B1 AND (S1 + 'C' > S2); V2 := B1 OR (X + 1.0 < Y);\r\n"
         "V3 := (X < Y) <> B1; V4 := (S1 = S2) AND B1;",
         {{"V0", "TRUE"}, {"V1", "TRUE"}, {"V2", "TRUE"}, {"V3", "TRUE"}, {"V4", "TRUE"}}},
    });
}

// A target whose index calls "\mod" is compiled after the value; the value
// waits on the stack across the call.
TEST(JoinRun, ValuesKeptAcrossTheCallsOfTheTarget)
{
    SKIP_WITHOUT_H8RUN();
    RunCases({
        {"CHAR into a STRING field of a computed element",
         "TYPE TREC = RECORD N: INTEGER; FS: STRING[8] END;\r\n"
         "VAR RECS: ARRAY[0..3] OF TREC; K: INTEGER; C1, C: CHAR; S: STRING[8];",
         "RECS[2].FS := 'AB'; K := 2; C1 := 'C'; C := 'Z';\r\n"
         "RECS[(K MOD ORD(C1))].FS := C; S := RECS[2].FS;",
         {{"S", "'Z'"}}},
        {"BOOLEAN variable and relation into computed elements",
         "TYPE TREC = RECORD N: INTEGER; B: BOOLEAN END;\r\n"
         "VAR RECS: ARRAY[0..3] OF TREC; K, I, J: INTEGER; F, B2, B3: BOOLEAN;",
         "RECS[2].B := FALSE; RECS[3].B := FALSE; K := 2; I := 3; J := 1; F := TRUE;\r\n"
         "RECS[(K MOD 3)].B := F; RECS[(K MOD 3) + 1].B := I > J; B2 := RECS[2].B; B3 := RECS[3].B;",
         {{"B2", "TRUE"}, {"B3", "TRUE"}}},
        {"records copied unrolled and by the loop into computed elements",
         "TYPE TREC = RECORD N, M: INTEGER END; TBIG = RECORD A, B, C, D, E, F, G: INTEGER END;\r\n"
         "VAR RECS: ARRAY[0..3] OF TREC; BIGS: ARRAY[0..3] OF TBIG; K, J, V2, W2, W3: INTEGER;",
         "RECS[1].M := 10; BIGS[0].G := 100; BIGS[1].G := 101; BIGS[2].G := 102; BIGS[3].G := 103;\r\n"
         "K := 2; J := 7;\r\n"
         "RECS[K MOD 3] := RECS[J MOD 3]; BIGS[K MOD 3] := BIGS[J MOD 3]; BIGS[K MOD 3 + 1] := BIGS[0];\r\n"
         "V2 := RECS[2].M; W2 := BIGS[2].G; W3 := BIGS[3].G;",
         {{"V2", "10"}, {"W2", "101"}, {"W3", "100"}}},
    });
}

INSTANTIATE_CPU_TABLE(JoinShiftRun);

} // namespace
