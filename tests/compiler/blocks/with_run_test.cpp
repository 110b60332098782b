// WITH statements whose base register a call changes, run on the simulated
// H8/300H; each program prints what Free Pascal prints for it.

#include <gtest/gtest.h>

#include <cstddef>

#include "run_helper.h"

namespace {

struct ProgramCase {
    const char* name;
    const char* source;
    const char* output;
};

template <std::size_t N>
void ExpectOutputs(const ProgramCase (&rows)[N])
{
    for (const auto& row : rows) {
        const RunOutcome run = CompileAndRun(row.source);
        ASSERT_TRUE(run.ran) << row.name;
        EXPECT_EQ(run.status, 0) << row.name << "\n" << run.diagnostics;
        EXPECT_EQ(run.output, row.output) << row.name;
    }
}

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

#undef RECORD_AND_F1

} // namespace
