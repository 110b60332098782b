// Arguments of every kind passed to the program's own functions, run on the
// simulated H8/300H: what the function sees of each parameter and what a
// VAR parameter leaves in the caller's variable.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "run_helper.h"

namespace {

constexpr const char* CallDeclarations =
    "TYPE S5 = STRING[5]; R10 = RECORD A, B: INTEGER; C: LONGINT; D: INTEGER END;\r\n"
    "A40 = ARRAY [1..20] OF INTEGER; PA40 = ^A40;\r\n"
    "VAR X, GI, GD, GR, GA, GP: INTEGER; GB: BYTE; GL: LONGINT; GC: CHAR; GS, GT, GU, GV: STRING;\r\n"
    "B: BYTE; C: CHAR; S: STRING; R: R10; A, A2: A40; PA: PA40;\r\n"
    "FUNCTION F(I: INTEGER; B: BYTE; L: LONGINT; CH: CHAR; VAR D: INTEGER; S: S5; T: STRING;\r\n"
    "  U: S5; Q: R10; AR: A40; P: A40): INTEGER;\r\n"
    "BEGIN\r\n"
    "GI := I; GB := B; GL := L; GC := CH; D := D + 1; GS := S; GT := T; GU := U;\r\n"
    "GR := Q.B + Q.D; GA := AR[1] + AR[20]; GP := P[2];\r\n"
    "F := I + B\r\n"
    "END;\r\n";

class ParameterRun : public CpuTable {};

// Every parameter kind in one call: values as the function's formals take
// them (a string cut to its formal's length, a CHAR as a string), a VAR
// parameter changed, structured values copied whole.
TEST_P(ParameterRun, EveryKindOfArgument)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(CallDeclarations,
                        "B := 200; C := 'Q'; S := 'ABCDEFGH'; GD := 41;\r\n"
                        "R.B := 7; R.D := 30; A[1] := 1; A[20] := 20; PA := @A2; PA^ := A; PA^[2] := 99;\r\n"
                        "X := F(-5, B, 100000, C, GD, S, 'XY', C, R, A, PA^);",
                        {{"X", "195"}, {"GI", "-5"}, {"GB", "200"}, {"GL", "100000"}, {"GC", "'Q'"},
                         {"GD", "42"}, {"GS", "'ABCDE'"}, {"GT", "'XY'"}, {"GU", "'Q'"}, {"GR", "37"},
                         {"GA", "21"}, {"GP", "99"}});
}

// Arguments that are themselves results: a string function's result for a
// full and for a short formal, a REAL, a VAR parameter passed on, and a
// recursion whose arguments are computed from the parameters.
TEST_P(ParameterRun, ResultsRealsAndRecursion)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE S3 = STRING[3];\r\n"
        "VAR X, Y, Z, N: INTEGER; GS, GT: STRING; GR: REAL;\r\n"
        "FUNCTION NAME(K: INTEGER): STRING;\r\nBEGIN\r\nIF K = 1 THEN NAME := 'ONE' ELSE NAME := 'MANY'\r\nEND;\r\n"
        "FUNCTION KEEP(S: STRING; T: S3; R: REAL): INTEGER;\r\nBEGIN\r\nGS := S; GT := T; GR := R; KEEP := 1\r\nEND;\r\n"
        "FUNCTION ACK(M, N: INTEGER): INTEGER;\r\nBEGIN\r\n"
        "IF M = 0 THEN ACK := N + 1 ELSE IF N = 0 THEN ACK := ACK(M - 1, 1) ELSE ACK := ACK(M - 1, ACK(M, N - 1))\r\n"
        "END;\r\n"
        "FUNCTION BUMP(VAR V: INTEGER): INTEGER;\r\nBEGIN\r\nV := V + 10; BUMP := V\r\nEND;\r\n"
        "FUNCTION PASS(VAR V: INTEGER): INTEGER;\r\nBEGIN\r\nPASS := BUMP(V) + 1\r\nEND;",
        "X := KEEP(NAME(2), NAME(2), 2.5); Y := ACK(2, 3); N := 5; Z := PASS(N);",
        {{"X", "1"}, {"GS", "'MANY'"}, {"GT", "'MAN'"}, {"GR", "2.5"}, {"Y", "9"}, {"N", "15"}, {"Z", "16"}});
}

// Parameters and variables of every outer level reached from a nested
// function while it is called with arguments made of them.
TEST_P(ParameterRun, NestedRoutinesReachOuterLevels)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR X, G: INTEGER;\r\n"
        "FUNCTION OUTER(A: INTEGER): INTEGER;\r\nVAR L: INTEGER;\r\n"
        "  FUNCTION MIDDLE(B: INTEGER): INTEGER;\r\n"
        "    FUNCTION INNER(C: INTEGER; VAR D: INTEGER): INTEGER;\r\n"
        "    BEGIN\r\n    D := D + 1; INNER := A * 1000 + B * 100 + C * 10 + L\r\n    END;\r\n"
        "  BEGIN\r\n  MIDDLE := INNER(B + 1, L) + G\r\n  END;\r\n"
        "BEGIN\r\nL := 4; OUTER := MIDDLE(A + 1)\r\nEND;",
        "G := 7; X := OUTER(1);",
        {{"X", "1242"}});
}

// A record field of more than 16 bytes reached through a WITH base is
// copied by the loop, which steps an address register: the WITH base
// itself stays, so the next argument still finds its field.
TEST_P(ParameterRun, CopyLoopLeavesTheWithBase)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE A20 = ARRAY [1..10] OF INTEGER; R = RECORD AR: A20; N: INTEGER END; PR = ^R;\r\n"
        "VAR X, GA, GN: INTEGER; W: R; P: PR;\r\n"
        "FUNCTION F(Q: A20; K: INTEGER): INTEGER;\r\nBEGIN\r\nGA := Q[1] + Q[10]; GN := K; F := 0\r\nEND;",
        "P := @W; W.AR[1] := 3; W.AR[10] := 4; W.N := 77;\r\nWITH P^ DO X := F(AR, N);",
        {{"GA", "7"}, {"GN", "77"}});
}

// One-byte values computed on the way (a BOOLEAN from a comparison, a CHAR
// from CHR) go as words; a VAR formal of another type takes an argument
// written with "@".
TEST_P(ParameterRun, ComputedBytesAndAddressArguments)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR X, Y: INTEGER; W: WORD; B: BYTE; GB: BOOLEAN; GC: CHAR;\r\n"
        "FUNCTION INC2(VAR I: INTEGER): INTEGER;\r\nBEGIN\r\nI := I + 2; INC2 := I\r\nEND;\r\n"
        "FUNCTION G(F: BOOLEAN; C: CHAR): INTEGER;\r\nBEGIN\r\nGB := F; GC := C; G := ORD(C)\r\nEND;",
        "W := 65533; B := 64; X := INC2(@W); Y := G(B = 64, CHR(B + 1));",
        {{"W", "65535"}, {"X", "-1"}, {"GB", "TRUE"}, {"GC", "'A'"}, {"Y", "65"}});
}


// Under a {$M} stack the main program's variables are reached by name and
// a pointer's own designator has no offset: the end of the value it points
// to still lies past the target, not past the pointer.
TEST_P(ParameterRun, CopyThroughPointerReachedByName)
{
    SKIP_WITHOUT_H8RUN();
    // The 300L's 64 KiB end in h8run's run-time library (h'f800 up): its
    // stack starts below that.
    const std::string stack = std::string_view(GetParam()) == "300L" ? "$F000" : "$FF00";
    const RunOutcome outcome = CompileAndDump(
        "{$M 4096," + stack + "}\r\nPROGRAM P;\r\nTYPE A40 = ARRAY [1..20] OF INTEGER; PA40 = ^A40;\r\n"
        "VAR X: INTEGER; A: A40; PA: PA40;\r\n"
        "FUNCTION F(Q: A40): INTEGER;\r\nBEGIN\r\nF := Q[1] + Q[20]\r\nEND;\r\n"
        "BEGIN\r\nA[1] := 3; A[20] := 4; PA := @A; X := F(PA^)\r\nEND.\r\n");
    ASSERT_TRUE(outcome.ran) << outcome.compile.asmText;
    // The reload of PA after its store is folded away: r0 still holds it.
    EXPECT_NE(outcome.compile.asmText.find("\tmov.l\tr0,PA\r\n"), std::string::npos) << outcome.compile.asmText;
    EXPECT_NE(outcome.compile.asmText.find("\tlea\t@(40,r0),r1\r\n"), std::string::npos)
        << outcome.compile.asmText;
    EXPECT_EQ(DumpedValues(outcome.diagnostics)["X"], "7") << outcome.diagnostics;
}

// Constants for string formals (the empty string, a constant longer than a
// short formal, one character for a short formal), then a CHAR variable
// for a full and for a short formal.
TEST_P(ParameterRun, ConstantsForStringFormals)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE S3 = STRING[3];\r\nVAR X, Y: INTEGER; C: CHAR; GS, GT, GU, GV: STRING;\r\n"
        "FUNCTION KEEP(S: STRING; T, U: S3): INTEGER;\r\nBEGIN\r\nGS := S; GT := T; GU := U; KEEP := LENGTH(S)\r\nEND;",
        "GS := 'OLD'; X := KEEP('', 'ABCDEFG', 'Z'); GV := GT; C := 'Q'; Y := KEEP(C, 'WXYZ', C);",
        {{"X", "0"}, {"GV", "'ABC'"}, {"GT", "'WXY'"}, {"Y", "1"}, {"GS", "'Q'"}, {"GU", "'Q'"}});
}

INSTANTIATE_CPU_TABLE(ParameterRun);

} // namespace
