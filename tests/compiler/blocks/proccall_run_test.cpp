// Procedure and function calls run on the simulated H8/300H: parameters of
// every kind and type as the routine sees them and as the caller sees them
// afterwards, outer variables reached from nested routines, recursion,
// function results of every type, and the standard procedures.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

constexpr const char* CallTypes =
    "TYPE E = (RED, GREEN, BLUE); R = RECORD A: INTEGER; B: CHAR; C: LONGINT END;\r\n"
    "  A5 = ARRAY [1..5] OF BYTE; BIG = ARRAY [1..20] OF INTEGER; S10 = STRING[10]; PINT = ^INTEGER;\r\n";

class ProcCallRun : public CpuTable {};

// Each value parameter is copied into a global, then changed: the caller's
// variables keep their values.
TEST_P(ProcCallRun, ValueParametersOfEveryType)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        std::string(CallTypes) +
            "VAR B, B2: BYTE; C, C2: CHAR; I, I2: INTEGER; W, W2: WORD; L, L2: LONGINT; F, F2: BOOLEAN;\r\n"
            "  X, X2: REAL; S, S2: S10; EV, EV2: E; RV, RV2: R; AV, AV2: A5; GV: BIG; G1, G20: INTEGER;\r\n"
            "  P, P2: PINT; K, GV1: INTEGER; PSAME: BOOLEAN;\r\n"
            "PROCEDURE VALS(B: BYTE; C: CHAR; I: INTEGER; W: WORD; L: LONGINT; F: BOOLEAN; X: REAL;\r\n"
            "  S: S10; EV: E; RV: R; AV: A5; GV: BIG; P: PINT);\r\n"
            "BEGIN\r\n"
            "  B2 := B; C2 := C; I2 := I; W2 := W; L2 := L; F2 := F; X2 := X; S2 := S; EV2 := EV;\r\n"
            "  RV2 := RV; AV2 := AV; G1 := GV[1]; G20 := GV[20]; P2 := P;\r\n"
            "  B := 0; C := ' '; I := 0; W := 0; L := 0; F := FALSE; X := 0.0; S := ''; EV := RED;\r\n"
            "  RV.A := 0; AV[1] := 0; GV[1] := 0; P := NIL\r\n"
            "END;\r\n",
        "B := 200; C := 'Q'; I := -1234; W := 60000; L := -100000; F := TRUE; X := 2.5; S := 'hello';\r\n"
        "EV := BLUE; RV.A := 11; RV.B := 'r'; RV.C := 123456; FOR K := 1 TO 5 DO AV[K] := K * 10;\r\n"
        "FOR K := 1 TO 20 DO GV[K] := K * 3; NEW(P); P^ := 77;\r\n"
        "VALS(B, C, I, W, L, F, X, S, EV, RV, AV, GV, P); PSAME := P2 = P; GV1 := GV[1]",
        {{"B2", "200"}, {"C2", "'Q'"}, {"I2", "-1234"}, {"W2", "60000"}, {"L2", "-100000"},
         {"F2", "TRUE"}, {"X2", "2.5"}, {"S2", "'hello'"}, {"EV2", "BLUE"}, {"G1", "3"}, {"G20", "60"},
         {"B", "200"}, {"C", "'Q'"}, {"I", "-1234"}, {"W", "60000"}, {"L", "-100000"}, {"F", "TRUE"},
         {"X", "2.5"}, {"S", "'hello'"}, {"EV", "BLUE"}, {"RV2", "(A: 11; B: 'r'; C: 123456)"},
         {"AV2", "[10, 20, 30, 40, 50]"}, {"RV", "(A: 11; B: 'r'; C: 123456)"},
         {"AV", "[10, 20, 30, 40, 50]"}, {"PSAME", "TRUE"}, {"GV1", "3"}});
}

// Each VAR parameter is changed through its address; a string and a CHAR
// go to short value formals.
TEST_P(ProcCallRun, VarParametersAndStringValues)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        std::string(CallTypes) +
            "VAR B: BYTE; C: CHAR; I: INTEGER; W: WORD; L: LONGINT; F: BOOLEAN; X: REAL; S, S2, T2: S10;\r\n"
            "  EV: E; RV: R; AV: A5; P: PINT; Q: INTEGER; LS: STRING;\r\n"
            "PROCEDURE VARS(VAR B: BYTE; VAR C: CHAR; VAR I: INTEGER; VAR W: WORD; VAR L: LONGINT;\r\n"
            "  VAR F: BOOLEAN; VAR X: REAL; VAR S: S10; VAR EV: E; VAR RV: R; VAR AV: A5; VAR P: PINT);\r\n"
            "BEGIN\r\n"
            "  B := B + 1; C := SUCC(C); I := I * 2; W := W + 1000; L := L - 1; F := NOT F;\r\n"
            "  X := X * 2.0; S := S + '!'; EV := SUCC(EV); RV.C := RV.C + 1; AV[5] := AV[5] + 1; P := @Q\r\n"
            "END;\r\n"
            "PROCEDURE STRS(S: S10; T: STRING);\r\n"
            "BEGIN S2 := S; T2 := T END;\r\n",
        "B := 254; C := 'a'; I := -300; W := 64000; L := 0; F := FALSE; X := 1.25; S := 'abc';\r\n"
        "EV := RED; RV.C := 99999; AV[5] := 7; P := NIL; Q := 31;\r\n"
        "VARS(B, C, I, W, L, F, X, S, EV, RV, AV, P); Q := P^ + 1;\r\n"
        "LS := 'a string longer than ten'; STRS(LS, 'x')",
        {{"B", "255"}, {"C", "'b'"}, {"I", "-600"}, {"W", "65000"}, {"L", "-1"}, {"F", "TRUE"},
         {"X", "2.5"}, {"S", "'abc!'"}, {"EV", "GREEN"}, {"Q", "32"}, {"S2", "'a string l'"},
         {"T2", "'x'"}});
}

// Levels 2 to 4: each reaches the variables and a VAR parameter of every
// outer level through the display, and passes them on as VAR arguments.
TEST_P(ProcCallRun, NestedRoutinesReachEveryOuterLevel)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR G, H, V1, V2, V3, V4: INTEGER;\r\n"
        "PROCEDURE BUMP(VAR X: INTEGER); BEGIN X := X + 1 END;\r\n"
        "PROCEDURE L2(VAR V: INTEGER);\r\n"
        "VAR A: INTEGER;\r\n"
        "  PROCEDURE L3(P: INTEGER);\r\n"
        "  VAR BB: INTEGER;\r\n"
        "    PROCEDURE L4;\r\n"
        "    BEGIN G := G + 1; A := A + 10; BB := BB + 100; V := V + 1000; V3 := P + A + BB END;\r\n"
        "  BEGIN BB := 5; L4; L4; V2 := BB; BUMP(V); BUMP(A); BUMP(BB); V4 := BB END;\r\n"
        "BEGIN A := 1; L3(7); V1 := A END;\r\n",
        "G := 0; H := 0; L2(H)",
        {{"G", "2"}, {"H", "2001"}, {"V1", "22"}, {"V2", "205"}, {"V3", "233"}, {"V4", "206"}});
}

TEST_P(ProcCallRun, Recursion)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR A1, A2, A3, F10, FIB: LONGINT; D: INTEGER;\r\n"
        "FUNCTION ACK(M, N: INTEGER): INTEGER;\r\n"
        "BEGIN\r\n"
        "  IF M = 0 THEN ACK := N + 1\r\n"
        "  ELSE IF N = 0 THEN ACK := ACK(M - 1, 1)\r\n"
        "  ELSE ACK := ACK(M - 1, ACK(M, N - 1))\r\n"
        "END;\r\n"
        "FUNCTION FACT(N: INTEGER): LONGINT;\r\n"
        "BEGIN IF N <= 1 THEN FACT := 1 ELSE FACT := N * FACT(N - 1) END;\r\n"
        "FUNCTION FIBO(N: BYTE): INTEGER;\r\n"
        "BEGIN IF N < 2 THEN FIBO := N ELSE FIBO := FIBO(N - 1) + FIBO(N - 2) END;\r\n"
        "PROCEDURE DEPTH(N: INTEGER);\r\n"
        "BEGIN IF N > 0 THEN BEGIN D := D + 1; DEPTH(N - 1) END END;\r\n",
        "A1 := ACK(2, 3); A2 := ACK(1, 5); A3 := ACK(3, 2); F10 := FACT(10); FIB := FIBO(12);\r\n"
        "D := 0; DEPTH(50)",
        {{"A1", "9"}, {"A2", "7"}, {"A3", "29"}, {"F10", "3628800"}, {"FIB", "144"}, {"D", "50"}});
}

// With and without parameters: the inline exits and the shared exit stubs.
TEST_P(ProcCallRun, FunctionResultsOfEveryType)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE E = (RED, GREEN, BLUE); PINT = ^INTEGER;\r\n"
        "VAR B: BYTE; C: CHAR; I: INTEGER; W: WORD; L: LONGINT; F, F0: BOOLEAN; X: REAL; S: STRING[20];\r\n"
        "  EV: E; P: PINT; Q, N: INTEGER; B0: BYTE; C0: CHAR; X0: REAL; S0: STRING; L0: LONGINT;\r\n"
        "FUNCTION FB(K: INTEGER): BYTE; BEGIN FB := K + 1 END;\r\n"
        "FUNCTION FC(K: INTEGER): CHAR; BEGIN FC := CHR(K) END;\r\n"
        "FUNCTION FI(K: INTEGER): INTEGER; BEGIN FI := -K END;\r\n"
        "FUNCTION FW(K: INTEGER): WORD; BEGIN FW := K + 50000 END;\r\n"
        "FUNCTION FL(K: INTEGER): LONGINT; BEGIN FL := K * 100000 END;\r\n"
        "FUNCTION FF(K: INTEGER): BOOLEAN; BEGIN FF := K > 3 END;\r\n"
        "FUNCTION FX(K: INTEGER): REAL; BEGIN FX := K / 4 END;\r\n"
        "FUNCTION FS(K: INTEGER): STRING; BEGIN FS := 'no' + CHR(K) END;\r\n"
        "FUNCTION FE(K: INTEGER): E; BEGIN IF K = 2 THEN FE := BLUE ELSE FE := GREEN END;\r\n"
        "FUNCTION FQ(K: INTEGER): PINT; BEGIN Q := K; FQ := @Q END;\r\n"
        "FUNCTION GB: BYTE; BEGIN GB := 250 END;\r\n"
        "FUNCTION GC: CHAR; BEGIN GC := 'z' END;\r\n"
        "FUNCTION GF: BOOLEAN; BEGIN GF := TRUE END;\r\n"
        "FUNCTION GL: LONGINT; BEGIN GL := -7 END;\r\n"
        "FUNCTION GX: REAL; BEGIN GX := 1.5 END;\r\n"
        "FUNCTION GS: STRING; BEGIN GS := 'gs' END;\r\n",
        "B := FB(9); C := FC(65); I := FI(12); W := FW(10000); L := FL(-3); F := FF(4); X := FX(3);\r\n"
        "S := FS(66) + '.'; EV := FE(2); P := FQ(41); N := P^ + 1;\r\n"
        "B0 := GB; C0 := GC; F0 := GF; L0 := GL; X0 := GX; S0 := GS",
        {{"B", "10"}, {"C", "'A'"}, {"I", "-12"}, {"W", "60000"}, {"L", "-300000"}, {"F", "TRUE"},
         {"X", "0.75"}, {"S", "'noB.'"}, {"EV", "BLUE"}, {"N", "42"}, {"B0", "250"}, {"C0", "'z'"},
         {"F0", "TRUE"}, {"L0", "-7"}, {"X0", "1.5"}, {"S0", "'gs'"}});
}

// A call inside WITH destroys the base register; the fields after it are
// still those of the record.
TEST_P(ProcCallRun, CallsInsideWith)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE R = RECORD A, B: INTEGER END;\r\n"
        "VAR PR: ^R; RV: R; N, Z1, Z2, Z3: INTEGER;\r\n"
        "PROCEDURE TOUCH(K: INTEGER); VAR T: R; BEGIN T.A := K; T.B := K; N := N + T.A + T.B END;\r\n",
        "N := 0; NEW(PR); WITH PR^ DO BEGIN A := 1; TOUCH(2); B := A + 10; TOUCH(B) END;\r\n"
        "Z1 := PR^.A; Z2 := PR^.B; WITH RV DO BEGIN A := 3; TOUCH(A); B := A * 2 END; Z3 := RV.B",
        {{"N", "32"}, {"Z1", "1"}, {"Z2", "11"}, {"Z3", "6"}});
}

// The results of VAL, NEW and DISPOSE stored through VAR parameters and
// pointer chains; VAL into each integer size.
TEST_P(ProcCallRun, StandardProceduresThroughParametersAndPointers)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE PN = ^N; N = RECORD V: INTEGER; X: REAL; NEXT: PN END;\r\n"
        "VAR HEAD: PN; B: BYTE; L: LONGINT; W: WORD; E1, E2, E3, Z1, Z2: INTEGER; Y: REAL; EMPTY: BOOLEAN;\r\n"
        "PROCEDURE MAKE(VAR Q: PN; K: INTEGER); BEGIN NEW(Q); Q^.V := K END;\r\n"
        "PROCEDURE READS(VAR S: STRING; VAR Q: PN; VAR E: INTEGER); BEGIN VAL(S, Q^.X, E) END;\r\n"
        "PROCEDURE FREE(VAR Q: PN); BEGIN DISPOSE(Q^.NEXT); Q^.NEXT := NIL END;\r\n"
        "VAR T: STRING;\r\n",
        "VAL('200', B, E1); VAL('100000', L, E2); VAL('65000', W, E3);\r\n"
        "MAKE(HEAD, 1); MAKE(HEAD^.NEXT, 2); T := '0.25'; READS(T, HEAD^.NEXT, Z1);\r\n"
        "Y := HEAD^.NEXT^.X; Z2 := HEAD^.V * 10 + HEAD^.NEXT^.V; FREE(HEAD); EMPTY := HEAD^.NEXT = NIL",
        {{"B", "200"}, {"L", "100000"}, {"W", "65000"}, {"E1", "0"}, {"E2", "0"}, {"E3", "0"},
         {"Z1", "0"}, {"Y", "0.25"}, {"Z2", "12"}, {"EMPTY", "TRUE"}});
}

// A function called in the designator of a result: the result registers
// wait on the stack across the call.  A real's place is worked out before
// the error position is stored, so an index that reads the position's
// variable reads its value from before the VAL.
TEST_P(ProcCallRun, ResultsStoredThroughDesignatorsThatCall)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR A, EA: ARRAY [1..3] OF INTEGER; PA: ARRAY [1..3] OF ^INTEGER; K, Z, J: INTEGER;\r\n"
                        "  RA: ARRAY [1..4] OF REAL; E, E2: INTEGER;\r\n"
                        "FUNCTION IX(N: INTEGER): INTEGER; BEGIN K := K + 1; IX := N END;\r\n",
                        "K := 0; FOR J := 1 TO 3 DO BEGIN A[J] := -1; EA[J] := -1 END;\r\n"
                        "VAL('77', A[IX(2)], EA[IX(3)]); VAL('9z', A[IX(1)], EA[IX(1)]);\r\n"
                        "NEW(PA[IX(3)]); PA[3]^ := 5; Z := PA[3]^;\r\n"
                        "FOR J := 1 TO 4 DO RA[J] := 0; E := -1; VAL('2.5', RA[1 + (E AND 3)], E);\r\n"
                        "K := 0; VAL('1.5', RA[IX(1) + K], K); E2 := 7; VAL('0.75', RA[IX(2)], EA[IX(1) + E2 - 7])",
                        {{"A", "[0, 77, -1]"},
                         {"EA", "[0, -1, 0]"},
                         {"K", "2"},
                         {"Z", "5"},
                         {"RA", "[0.0, 0.75, 0.0, 2.5]"},
                         {"E", "0"}});
}

// An index that calls, below a base that needs a work register: a pointer
// reached through the display register, two pointers, a VAR parameter, a
// WITH base, a pointer field of one, and two WITH bases whose first record
// is chosen by a call.  The base must outlast the index's calls (POS, DIV
// and a function of the program), also when a character of it is appended
// to a string.
TEST_P(ProcCallRun, IndexesThatCallBelowABaseInARegister)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE R = RECORD S: STRING[8]; A: ARRAY [1..4] OF INTEGER END; PR = ^R; PPR = ^PR;\r\n"
        "  H = RECORD HA: ARRAY [1..4] OF INTEGER; HB: ARRAY [0..7] OF CHAR; HP: PR END;\r\n"
        "VAR PT: PR; PP: PPR; G: R; HS: ARRAY [1..3] OF H; T: STRING[8]; U: STRING; K, J: INTEGER;\r\n"
        "  C1, C2, C3, C4: CHAR; Z1, Z2, Z3, Z4, Z5, Z6, Z7, Z8, Z9: INTEGER;\r\n"
        "FUNCTION IX(N: INTEGER): INTEGER; VAR W: STRING; BEGIN W := 'abcd'; K := K + POS('c', W); IX := N END;\r\n"
        "PROCEDURE THROUGH(VAR Q: PR);\r\n"
        "BEGIN\r\n"
        "  U := U + PT^.S[1 + (POS(T, U) AND 3)]; C1 := PT^.S[POS(T, U)]; Z1 := PT^.A[1 + (POS(T, U) AND 3)];\r\n"
        "  Z2 := PP^^.A[IX(3)]; Z3 := Q^.A[IX(4)]; Q^.A[IX(1)] := 50; Z4 := PT^.A[1 + (K DIV 7)];\r\n"
        "  WITH G DO Z5 := A[IX(2)];\r\n"
        "  WITH HS[IX(2)], PT^ DO BEGIN C2 := HB[IX(3)]; Z6 := HA[IX(1)] + A[IX(4)] END;\r\n"
        "  WITH HS[2] DO Z7 := HP^.A[IX(3)]\r\n"
        "END;\r\n",
        "NEW(PT); PT^.S := 'WXYZ'; FOR J := 1 TO 4 DO PT^.A[J] := 10 + J; NEW(PP); PP^ := PT;\r\n"
        "G := PT^; G.A[2] := 22; FOR J := 1 TO 4 DO HS[2].HA[J] := 100 * J;\r\n"
        "FOR J := 0 TO 7 DO HS[2].HB[J] := CHR(65 + J); HS[2].HP := PT; T := 'b'; U := 'abc'; K := 0;\r\n"
        "THROUGH(PT);\r\n"
        "WITH HS[IX(2)], PT^ DO BEGIN C3 := S[IX(4)]; C4 := HB[IX(2)]; Z8 := HA[IX(3)] + A[IX(1)] END;\r\n"
        "Z9 := PT^.A[1]",
        {{"U", "'abcY'"},
         {"C1", "'X'"},
         {"Z1", "13"},
         {"Z2", "13"},
         {"Z3", "14"},
         {"Z4", "12"},
         {"Z5", "22"},
         {"C2", "'D'"},
         {"Z6", "114"},
         {"Z7", "13"},
         {"C3", "'Z'"},
         {"C4", "'C'"},
         {"Z8", "350"},
         {"Z9", "50"},
         {"K", "42"}});
}

// EXIT leaves a procedure, a function and a loop inside a routine.
TEST_P(ProcCallRun, ExitLeavesTheRoutine)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR N, M, K: INTEGER;\r\n"
        "PROCEDURE P(A: INTEGER);\r\n"
        "BEGIN N := 1; IF A > 0 THEN EXIT; N := 2 END;\r\n"
        "FUNCTION FIRST(LIMIT: INTEGER): INTEGER;\r\n"
        "VAR I: INTEGER;\r\n"
        "BEGIN FIRST := -1; FOR I := 1 TO 100 DO IF I * I > LIMIT THEN BEGIN FIRST := I; EXIT END END;\r\n"
        "PROCEDURE Q;\r\n"
        "BEGIN K := K + 1; EXIT END;\r\n",
        "P(5); M := N; P(0); K := FIRST(50) * 10; Q",
        {{"M", "1"}, {"N", "2"}, {"K", "81"}});
}

TEST_P(ProcCallRun, ExitEndsTheMainProgram)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndRun(
        "PROGRAM P;\r\nVAR I: INTEGER;\r\nBEGIN\r\nI := 1;\r\nWRITE('a');\r\nIF I = 1 THEN EXIT;\r\n"
        "WRITE('b')\r\nEND.\r\n");
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "a");
}

TEST_P(ProcCallRun, StandardProcedures)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE R = RECORD A, B: INTEGER; C: ARRAY [1..6] OF BYTE END; PR = ^R;\r\n"
        "VAR S1, S2, S3, S4, S5, S6: STRING[20]; I, E1, V2, E2, V3, E3, E4, E5: INTEGER; L: LONGINT; B: BYTE;\r\n"
        "  X, Y: REAL; P, P2: PR; Z1, Z2: INTEGER; SAME: BOOLEAN;\r\n",
        "I := -42; STR(I, S1); STR(I:6, S2); L := 1234567; STR(L, S3); X := 3.14159; STR(X:8:2, S4);\r\n"
        "STR(X, S5); B := 7; STR(B:3, S6);\r\n"
        "VAL('123', I, E1); VAL('12x4', V2, E2); VAL('$1F', V3, E3);\r\n"
        "VAL('2.5', X, E4); VAL('Z', Y, E5);\r\n"
        "NEW(P); P^.A := 5; P^.C[6] := 9; Z1 := P^.A + P^.C[6]; P2 := P; DISPOSE(P); NEW(P);\r\n"
        "SAME := P = P2; Z2 := P^.A",
        {{"S1", "'-42'"}, {"S2", "'   -42'"}, {"S3", "'1234567'"}, {"S4", "'    3.14'"},
         {"S5", "'3.1'"}, {"S6", "'  7'"}, {"I", "123"}, {"E1", "0"}, {"E2", "3"}, {"V3", "31"},
         {"E3", "0"}, {"X", "2.5"}, {"E4", "0"}, {"E5", "1"}, {"Z1", "14"}, {"SAME", "TRUE"},
         {"Z2", "0"}});
}

// A VAR argument of another descriptor than its formal's: subranges of one
// base with the same bounds and files of one component type are the same
// storage and are passed; distinct enumerations and records are different
// types.
TEST_P(ProcCallRun, VarArgumentsOfAnotherDescriptor)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE T1 = 1..5; T2 = 1..5; F1 = FILE OF INTEGER; F2 = FILE OF INTEGER;\r\n"
                        "VAR V: T2; G: F2; N: INTEGER;\r\n"
                        "PROCEDURE Q(VAR X: T1); BEGIN X := 3 END;\r\n"
                        "PROCEDURE QF(VAR X: F1); BEGIN N := 7 END;",
                        "Q(V); QF(G)",
                        {{"V", "3"}, {"N", "7"}});
    const struct {
        const char* declarations;
        int error;
    } rows[] = {
        {"TYPE E1 = (A1, A2); E2 = (B1, B2);\r\nVAR V: E2;\r\nPROCEDURE Q(VAR X: E1); BEGIN END;", 44},
        {"TYPE RA = RECORD Z: INTEGER END; RB = RECORD Z: INTEGER END;\r\nVAR V: RB;\r\n"
         "PROCEDURE Q(VAR X: RA); BEGIN END;", 44},
        {"TYPE T1 = 1..5; T2 = 1..6;\r\nVAR V: T2;\r\nPROCEDURE Q(VAR X: T1); BEGIN END;", 44},
        {"TYPE F1 = FILE OF INTEGER; F2 = FILE OF BYTE;\r\nVAR V: F2;\r\nPROCEDURE Q(VAR X: F1); BEGIN END;", 44},
    };
    for (const auto& row : rows) {
        const CompileOutcome outcome =
            CompileSource(std::string("PROGRAM P;\r\n") + row.declarations + "\r\nBEGIN Q(V) END.\r\n");
        EXPECT_EQ(ReportedErrorNumber(outcome.messages), row.error) << row.declarations;
    }
}

// A VAR argument is written through its address: it must be a variable, or
// casts of a variable that keep its size.  A cast to the variable's own size
// reaches the variable; a call, a constant, a computed value or a cast to
// another size has no bytes of its own to be written.
TEST_P(ProcCallRun, VarArgumentMustBeAVariableOfItsSize)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR I: INTEGER; B: BYTE; C: CHAR;\r\n"
                        "PROCEDURE VI(VAR X: INTEGER); BEGIN X := X + 1 END;\r\n"
                        "PROCEDURE VC(VAR X: CHAR); BEGIN X := 'Z' END;",
                        "I := 5; VI(INTEGER(I)); B := 65; VC(CHAR(B)); C := 'a'; VC(CHAR(BYTE(C)))",
                        {{"I", "6"}, {"B", "90"}, {"C", "'Z'"}});
    const struct {
        const char* call;
        int error;
    } rows[] = {
        {"VI(F)", 44},                 // a function's value
        {"VI(N)", 44},                 // a constant
        {"VI(INTEGER(I + 1))", 44},    // a cast of a computed value
        {"VI(INTEGER(F))", 44},
        {"VI(INTEGER(C))", 44},        // two bytes written over a CHAR
        {"VI(INTEGER(BYTE(I)))", 44},  // a one-byte view in between
        {"VI(INTEGER(I))", 0},
    };
    for (const auto& row : rows) {
        const CompileOutcome outcome =
            CompileSource(std::string("PROGRAM P;\r\nCONST N = 3;\r\nVAR I: INTEGER; C: CHAR;\r\n"
                                      "FUNCTION F: INTEGER; BEGIN F := 1 END;\r\n"
                                      "PROCEDURE VI(VAR X: INTEGER); BEGIN END;\r\nBEGIN ") +
                          row.call + " END.\r\n");
        EXPECT_EQ(ReportedErrorNumber(outcome.messages, 0), row.error) << row.call;
    }
}

INSTANTIATE_CPU_TABLE(ProcCallRun);

}  // namespace
