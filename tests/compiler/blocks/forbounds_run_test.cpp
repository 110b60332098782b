// FOR bounds that read or change the control variable, run under every
// CPU.  The variable holds start - 1 (TO) or start + 1 (DOWNTO) while the
// limit is worked out, and the loop steps from what it holds after the
// limit; so a limit that reads the variable sees that value, and a change
// that a function in the limit makes to it stays.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

class ForBoundsRun : public CpuTable {};

constexpr ProgramCase ForBoundCases[] = {
    {"limit reads the variable",
     "PROGRAM P;\r\nVAR I, J: INTEGER;\r\nBEGIN\r\n"
     "I := 1; J := 0; FOR I := (I + 1) TO (I + 10) DO J := J + 1; WRITELN(J, ' ', I)\r\nEND.\r\n",
     "10 11\r\n"},
    {"limit is the variable",
     "PROGRAM P;\r\nVAR CONTROL, SUM: INTEGER;\r\nBEGIN\r\n"
     "CONTROL := 10; SUM := 0; FOR CONTROL := 1 TO CONTROL DO SUM := SUM + CONTROL; WRITELN(SUM)\r\nEND.\r\n",
     "0\r\n"},
    {"DOWNTO limit reads the variable",
     "PROGRAM P;\r\nVAR I, N, S: INTEGER;\r\nBEGIN\r\n"
     "I := 5; N := 0; S := 0; FOR I := I * 2 DOWNTO I - 3 DO BEGIN N := N + 1; S := S + I END;\r\n"
     "WRITELN(N, ' ', S)\r\nEND.\r\n",
     "3 27\r\n"},
    {"local variable, limit reads it",
     "PROGRAM P;\r\nPROCEDURE Q;\r\nVAR I, N: INTEGER;\r\nBEGIN\r\n"
     "I := 3; N := 0; FOR I := I + 1 TO I + 4 DO N := N + I; WRITELN(N)\r\nEND;\r\nBEGIN Q END.\r\n",
     "22\r\n"},
    {"limit calls a function that changes the variable",
     "PROGRAM P;\r\nVAR I, N: INTEGER;\r\n"
     "FUNCTION F: INTEGER;\r\nBEGIN I := 100; F := 5 END;\r\n"
     "FUNCTION G: INTEGER;\r\nBEGIN G := I + 3; I := 2 END;\r\n"
     "BEGIN\r\n"
     "N := 0; FOR I := 1 TO F DO N := N + 1; WRITE(N, ' ');\r\n"
     "N := 0; I := 7; FOR I := 1 TO G DO N := N + I; WRITELN(N)\r\nEND.\r\n",
     "0 3\r\n"},
    {"function changes and restores the variable",
     "PROGRAM P;\r\nVAR I, S: INTEGER;\r\n"
     "FUNCTION F(K: INTEGER): INTEGER;\r\nBEGIN I := I + 7; F := I + K; I := I - 7 END;\r\n"
     "BEGIN\r\nI := 4; S := 0; FOR I := I + 1 TO F(2) DO S := S + I; WRITELN(S)\r\nEND.\r\n",
     "81\r\n"},
    {"LONGINT variable",
     "PROGRAM P;\r\nVAR L: LONGINT; N: INTEGER;\r\nBEGIN\r\n"
     "L := 100000; N := 0; FOR L := L + 1 TO L + 6 DO N := N + 1; WRITE(N, ' ');\r\n"
     "L := 70000; N := 0; FOR L := L - 1 DOWNTO L - 2 DO N := N + 1; WRITELN(N)\r\nEND.\r\n",
     "6 2\r\n"},
    {"BYTE variable (0 - 1 is 255 in a byte)",
     "PROGRAM P;\r\nVAR B: BYTE; N: INTEGER;\r\nBEGIN\r\n"
     "B := 250; N := 0; FOR B := B - 1 DOWNTO B - 3 DO N := N + B; WRITE(N, ' ');\r\n"
     "B := 200; N := 0; FOR B := B + 1 TO B + 5 DO N := N + 1; WRITE(N, ' ');\r\n"
     "B := 0; N := 0; FOR B := 0 TO B DO N := N + 1; WRITELN(N)\r\nEND.\r\n",
     "744 5 256\r\n"},
    {"start reads the variable",
     "PROGRAM P;\r\nVAR I, N: INTEGER;\r\nBEGIN\r\n"
     "I := 3; N := 0; FOR I := I * 2 TO 8 DO N := N + I; WRITELN(N)\r\nEND.\r\n",
     "21\r\n"},
    {"nested loops over neighbouring variables",
     "PROGRAM P;\r\nVAR I, J, N: INTEGER;\r\nBEGIN\r\n"
     "N := 0; I := 0;\r\n"
     "FOR I := I + 1 TO I + 3 DO BEGIN J := I; FOR J := J + 1 TO J + I DO N := N + J END;\r\n"
     "WRITELN(N)\r\nEND.\r\n",
     "24\r\n"},
    {"outer routine's variable, limit reads it",
     "PROGRAM P;\r\nPROCEDURE O;\r\nVAR I, N: INTEGER;\r\n"
     "PROCEDURE Q;\r\nBEGIN I := 2; FOR I := I + 1 TO I + 3 DO N := N + I END;\r\n"
     "BEGIN N := 0; Q; WRITELN(N) END;\r\nBEGIN O END.\r\n",
     "12\r\n"},
    {"limit indexed by the variable",
     "PROGRAM P;\r\nVAR A: ARRAY [0..5] OF INTEGER; I, N: INTEGER;\r\nBEGIN\r\n"
     "A[0] := 2; A[1] := 9; I := 1; N := 0; FOR I := 1 TO A[I] DO N := N + 1; WRITELN(N)\r\nEND.\r\n",
     "2\r\n"},
    {"limit reads an ABSOLUTE alias of the variable",
     "PROGRAM P;\r\nPROCEDURE Q;\r\nVAR I: INTEGER; J: INTEGER ABSOLUTE I; N: INTEGER;\r\n"
     "BEGIN I := 7; N := 0; FOR I := 1 TO J DO N := N + 1; WRITELN(N) END;\r\nBEGIN Q END.\r\n",
     "0\r\n"},
    {"limit reads a VAR parameter bound to the variable",
     "PROGRAM P;\r\nVAR G, N: INTEGER;\r\n"
     "PROCEDURE Q(VAR L: INTEGER);\r\nBEGIN N := 0; FOR G := 1 TO L DO N := N + 1 END;\r\n"
     "BEGIN G := 4; Q(G); WRITELN(N) END.\r\n",
     "0\r\n"},
};

// The bounds as the FOR statement's rule orders them; where start - 1 (or
// + 1) is the variable's own value, fpc prints the same.
TEST_P(ForBoundsRun, LimitSeesTheStoredStartLessOne)
{
    SKIP_WITHOUT_H8RUN();
    ExpectOutputs(ForBoundCases);
}

INSTANTIATE_CPU_TABLE(ForBoundsRun);

}  // namespace
