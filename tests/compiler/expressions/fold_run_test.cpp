// What the folder's rewrites compute, run on the simulated H8/300H: the
// re-association of a REAL quotient.  Each row prints one line, which is what Free Pascal prints
// for the same program (fpc -Mtp).

#include "printed_rows.h"

namespace {

// T writes a BOOLEAN, which WRITE does not take here.
const char* const kDeclarations =
    "VAR X, Y: REAL; L, L2: LONGINT; I, J, K: INTEGER; W, W1: WORD; B, B2: BYTE; S: STRING[9];\r\n"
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

} // namespace
