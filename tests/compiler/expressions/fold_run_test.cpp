// What the folder's rewrites compute, run on the simulated H8/300H: the
// re-association of a REAL quotient and the identities that drop an
// operator.  Each row prints one line, which is what Free Pascal prints
// for the same program (fpc -Mtp).

#include "printed_rows.h"

namespace {

// T writes a BOOLEAN, which WRITE does not take here.
const char* const kDeclarations =
    "VAR X, Y: REAL; L, L2: LONGINT; I, J, K: INTEGER; W, W1: WORD; B, B2: BYTE; S: STRING[9]; Q: 1..100;\r\n"
    "PROCEDURE T(C: BOOLEAN); BEGIN IF C THEN WRITELN('TRUE') ELSE WRITELN('FALSE') END;\r\n";

void ExpectRowsPrint(const char* setup, const std::vector<PrintedRow>& rows)
{
    SKIP_WITHOUT_H8RUN();
    ::ExpectRowsPrint(kDeclarations, setup, rows);
}

// a / (x / y) is (a * y) / x, but a / (x DIV y) is not: the DIV truncates.
// The quotient of an integer DIV, whatever the operand types, stays a
// divisor; a REAL quotient or a product still rotates.
TEST(FoldRun, RealQuotientOfADivStaysADivisor)
{
    ExpectRowsPrint("L := 40; I := 7; W := 7; B := 7; X := 1.5;",
                    {
                        {"Y := 9.2 / (L DIV 13); WRITELN(Y:8:3)", "   3.067"},
                        {"Y := 9.2 / (I DIV 2); WRITELN(Y:8:3)", "   3.067"},
                        {"Y := 12 / (I DIV 2); WRITELN(Y:8:3)", "   4.000"},
                        {"Y := X / (I DIV 2); WRITELN(Y:8:3)", "   0.500"},
                        {"Y := 12 / (W DIV 2); WRITELN(Y:8:3)", "   4.000"},
                        {"Y := 12 / (B DIV 2); WRITELN(Y:8:3)", "   4.000"},
                        {"Y := 12 / (L DIV I); WRITELN(Y:8:3)", "   2.400"},
                        {"Y := X / (L DIV I); WRITELN(Y:8:3)", "   0.300"},
                        {"Y := 12 / (I / 2); WRITELN(Y:8:3)", "   3.429"},
                        {"Y := 12.0 / (X / 2.0); WRITELN(Y:8:3)", "  16.000"},
                        {"Y := 12 / (I * 2); WRITELN(Y:8:3)", "   0.857"},
                    });
}

// An identity on a WORD leaves the INTEGER of its node, as the same
// operator with another constant does: the compare with a negative
// INTEGER is signed, and NOT, ABS and STR take it.  Widened to a LONGINT
// or a REAL, the WORD keeps its values above 32767, as an INTEGER node's
// operands do.
TEST(FoldRun, AnIdentityOnAWordIsAnInteger)
{
    ExpectRowsPrint("W := 14050; W1 := 5; I := -10;",
                    {
                        {"T((W AND (-1)) >= I)", "TRUE"},
                        {"T((W OR 0) >= I)", "TRUE"},
                        {"T((W * 1) >= I)", "TRUE"},
                        {"T((W DIV 1) >= I)", "TRUE"},
                        {"T((1 * W) >= I)", "TRUE"},
                        {"T((0 OR W) >= I)", "TRUE"},
                        {"T((W AND W) >= I)", "TRUE"},
                        {"T((W OR 1) >= I)", "TRUE"},
                        {"T(I < (W * 1))", "TRUE"},
                        {"K := NOT (W1 * 1); WRITELN(K)", "-6"},
                        {"K := NOT (W1 OR 0); WRITELN(K)", "-6"},
                        {"K := NOT (1 * W1); WRITELN(K)", "-6"},
                        {"K := ABS(1 * W1); WRITELN(K)", "5"},
                        {"STR(W * 1, S); WRITELN(S)", "14050"},
                        {"W := 40000; L := W * 1; WRITELN(L)", "40000"},
                        {"L := -(W OR 0); WRITELN(L)", "-40000"},
                        {"L := NOT (W * 1); WRITELN(L)", "-40001"},
                        {"L := 1; L := (W DIV 1) + L; WRITELN(L)", "40001"},
                        {"T((W * 1) > L)", "FALSE"},
                        {"Y := W * 1; WRITELN(Y:8:1)", " 40000.0"},
                        {"Y := -(1 * W); WRITELN(Y:8:1)", "-40000.0"},
                    });
}

// The constant an identity leaves (0 * x, x AND 0, x AND NOT x) has the
// type of its node, so that the parent computes in the type it had before
// the fold: (0 * L) - B is a LONGINT, (0 * B) - B2 an INTEGER difference.
// An INTEGER kept in a LONGINT node likewise keeps the LONGINT sum above it.
TEST(FoldRun, AKnownValueKeepsItsNodesType)
{
    ExpectRowsPrint("L := 100; B := 7; B2 := 5; I := 30000; J := 30000;",
                    {
                        {"T((0 * L) - B < 0)", "TRUE"},
                        {"K := ABS((0 * L) - B); WRITELN(K)", "7"},
                        {"K := PRED((0 * L) - B); WRITELN(K)", "-8"},
                        {"T((L * 0) - B < 0)", "TRUE"},
                        {"T((L AND 0) - B < 0)", "TRUE"},
                        {"T((L AND NOT L) - B < 0)", "TRUE"},
                        {"T((0 * B) - B2 < 0)", "TRUE"},
                        {"K := ABS((B2 * 0) - B); WRITELN(K)", "7"},
                        {"T((I AND 0) - B < 0)", "TRUE"},
                        {"T((0 AND I) - B < 0)", "TRUE"},
                        {"T((I AND NOT I) - B < 0)", "TRUE"},
                        {"K := (L OR NOT L) + (L OR NOT L); WRITELN(K)", "-2"},
                        {"T((B OR NOT B) > B2)", "TRUE"},
                        {"K := B OR NOT B; WRITELN(K)", "255"},
                        {"T(((I * 256) DIV 256) + J > 0)", "TRUE"},
                    });
}

// A compare with a constant at the edge of the values the operand's type
// holds is settled by the folder for a BYTE (B <= 255, B < 0) and compared
// at run time for an INTEGER, subrange or WORD (I > 32767, W < 0), as one
// just inside them is.  All read the operand at the edge.
TEST(FoldRun, ComparesAtTheEdgesOfATypesValues)
{
    ExpectRowsPrint("B := 255; I := 32767; W := 65535; Q := 100;",
                    {
                        {"T(B <= 255)", "TRUE"},
                        {"T(B > 255)", "FALSE"},
                        {"T(255 >= B)", "TRUE"},
                        {"T(B <> 256)", "TRUE"},
                        {"T(B < 255)", "FALSE"},
                        {"T(B = 255)", "TRUE"},
                        {"T(I <= 32767)", "TRUE"},
                        {"T(I > 32767)", "FALSE"},
                        {"T(32767 >= I)", "TRUE"},
                        {"T(I < 32767)", "FALSE"},
                        {"T(I = 32767)", "TRUE"},
                        {"T(W <= 65535)", "TRUE"},
                        {"T(W > 65535)", "FALSE"},
                        {"T(W < 65535)", "FALSE"},
                        {"T(W > 33333)", "TRUE"},
                        {"T(Q <= 32767)", "TRUE"},
                        {"T(Q > 32767)", "FALSE"},
                        {"T(Q >= 100)", "TRUE"},
                        {"B := 0; T(B >= 0)", "TRUE"},
                        {"T(B < 0)", "FALSE"},
                        {"T(0 < B)", "FALSE"},
                        {"T(B <= 0)", "TRUE"},
                        {"I := -32768; T(I >= -32768)", "TRUE"},
                        {"T(I < -32768)", "FALSE"},
                        {"T(-32768 > I)", "FALSE"},
                        {"T(I > -32768)", "FALSE"},
                        {"T(I <= -32768)", "TRUE"},
                        {"W := 0; T(W >= 0)", "TRUE"},
                        {"T(W < 0)", "FALSE"},
                        {"T(0 <= W)", "TRUE"},
                        {"T(W > 0)", "FALSE"},
                        {"T(W = 0)", "TRUE"},
                    });
}

} // namespace
