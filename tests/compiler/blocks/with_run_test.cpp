// WITH statements whose base register a call changes, run on the simulated
// H8/300H; each program prints what Free Pascal prints for it.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

#define RECORD_AND_F1                                                                 \
    "PROGRAM P;\r\nTYPE TR = RECORD a: INTEGER; b: INTEGER END;\r\n"                  \
    "TQ = RECORD qa: INTEGER; qb: INTEGER END;\r\n"                                   \
    "VAR r: TR; q: TQ; k, n, c: INTEGER; t: BOOLEAN;\r\n"                             \
    "FUNCTION f1(x: INTEGER): INTEGER; BEGIN f1 := x + 1 END;\r\nBEGIN\r\n"           \
    "  r.a := 7; r.b := 9; q.qa := 1; q.qb := 2;\r\n"

// A routine returns through the register that holds the base; code reached
// by a jump (a loop's way back, the end of an IF or a CASE) from past such a
// call reads the base from its save slot again.
TEST(WithRun, BaseReadAfterAJumpFromPastACall)
{
    SKIP_WITHOUT_H8RUN();
    const ProgramCase rows[] = {
        {"a WHILE test",
         RECORD_AND_F1 "  WITH r DO BEGIN k := 0; WHILE (k < 5) AND (a = 7) DO BEGIN k := k + 1; n := f1(k) END END;\r\n"
                       "  WRITELN(k, ' ', n)\r\nEND.\r\n",
         "5 6\r\n"},
        {"the statement after a CASE",
         RECORD_AND_F1 "  c := 1;\r\n  WITH r DO BEGIN CASE c OF 1: n := f1(3); ELSE a := 4 END; b := 5 END;\r\n"
                       "  WRITELN(r.a, ' ', r.b, ' ', n)\r\nEND.\r\n",
         "7 5 4\r\n"},
        {"the top of a REPEAT",
         RECORD_AND_F1 "  WITH r DO BEGIN k := 0; REPEAT b := b + 1; k := f1(k) UNTIL k >= 3 END;\r\n"
                       "  WRITELN(r.b, ' ', k)\r\nEND.\r\n",
         "12 3\r\n"},
        {"the body of a FOR",
         RECORD_AND_F1 "  WITH r DO FOR c := 1 TO 3 DO BEGIN a := a + 1; n := f1(c) END;\r\n"
                       "  WRITELN(r.a, ' ', n)\r\nEND.\r\n",
         "10 4\r\n"},
        {"the statement after an IF",
         RECORD_AND_F1 "  t := TRUE;\r\n  WITH r DO BEGIN IF t THEN n := f1(5) ELSE a := 0; b := 1 END;\r\n"
                       "  WRITELN(r.a, ' ', r.b, ' ', n)\r\nEND.\r\n",
         "7 1 6\r\n"},
        {"the inner of two bases",
         RECORD_AND_F1 "  WITH r, q DO BEGIN k := 0; WHILE (k < 4) AND (qb = 2) DO k := f1(k); qa := 11 END;\r\n"
                       "  WRITELN(q.qa, ' ', k)\r\nEND.\r\n",
         "11 4\r\n"},
        {"an OR whose first operand calls",
         RECORD_AND_F1 "  k := 4;\r\n  WITH r DO IF (f1(k) = 5) OR (a > 100) THEN b := 3;\r\n"
                       "  WRITELN(r.b)\r\nEND.\r\n",
         "3\r\n"},
        {"loops without a call keep the base in its register",
         RECORD_AND_F1 "  WITH r DO FOR c := 1 TO 3 DO a := a + c;\r\n"
                       "  WITH r DO REPEAT b := b + 1 UNTIL b > 20;\r\n"
                       "  WRITELN(r.a, ' ', r.b)\r\nEND.\r\n",
         "13 21\r\n"},
    };
    ExpectOutputs(rows);
}

// VAL's run-time routines leave the error position in r1, the register of
// the first WITH base: the stores that follow, reached through that base,
// must not write the reloaded address in its place.
TEST(WithRun, ValStoresThroughTheWithBase)
{
    SKIP_WITHOUT_H8RUN();
    const ProgramCase rows[] = {
        {"integer and REAL values, indexes and the code through the base",
         "PROGRAM P;\r\nTYPE TR = RECORD a: INTEGER; b: INTEGER END;\r\nTQ = ^TR;\r\n"
         "VAR p: TQ; s: STRING; arr: ARRAY[1..4] OF INTEGER; i: INTEGER; r: TR; x: REAL;\r\n"
         "BEGIN\r\n  NEW(p); p^.a := 2; p^.b := 3;\r\n  FOR i := 1 TO 4 DO arr[i] := 0;\r\n  s := '12';\r\n"
         "  WITH p^ DO BEGIN VAL(s, arr[a], arr[b]); WRITELN(a, ' ', b) END;\r\n"
         "  WRITELN(arr[1], ' ', arr[2], ' ', arr[3], ' ', arr[4]);\r\n"
         "  s := '0.1250'; r.a := 1; r.b := 33;\r\n  WITH r DO VAL(s, x, b);\r\n"
         "  WRITELN(x:0:4, ' ', r.b)\r\nEND.\r\n",
         "2 3\r\n0 12 0 0\r\n0.1250 0\r\n"},
        {"fields as value and code, a bad digit, LONGINT and REAL fields",
         "PROGRAM P;\r\nTYPE TR = RECORD a: INTEGER; b: INTEGER; l: LONGINT; x: REAL END;\r\n"
         "VAR r: TR; p: ^TR; s: STRING;\r\n"
         "BEGIN\r\n  NEW(p); s := '77';\r\n"
         "  WITH r DO BEGIN a := 5; b := 5; VAL(s, a, b); WRITELN(a, ' ', b) END;\r\n"
         "  s := '7x';\r\n  WITH r DO BEGIN VAL(s, a, b); WRITELN(a, ' ', b) END;\r\n"
         "  s := '123456';\r\n  WITH p^ DO BEGIN VAL(s, l, b); WRITELN(l, ' ', b) END;\r\n"
         "  s := '2.5';\r\n  WITH p^ DO BEGIN VAL(s, x, a); WRITELN(x:0:2, ' ', a) END\r\nEND.\r\n",
         "77 0\r\n0 2\r\n123456 0\r\n2.50 0\r\n"},
    };
    ExpectOutputs(rows);
}

#undef RECORD_AND_F1

} // namespace
