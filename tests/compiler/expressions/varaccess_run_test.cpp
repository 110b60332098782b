// Variables reached through designators in whole programs, run on the
// simulated H8/300H: elements with negative and computed indexes, records,
// pointers and typed constants end with the values the program gave them.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

TEST(VariableAccessRun, ElementsWithNegativeAndComputedIndexes)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR I, J, K, L, N: INTEGER; A: ARRAY [-3..3] OF INTEGER; B: ARRAY [-3..3] OF BYTE;\r\n"
                 "M: ARRAY [1..3, -2..4] OF INTEGER;",
                 "I := -2; A[I] := 7; A[-3] := 1; J := A[-2];\r\n"
                 "I := -1; B[I] := 5; B[I + 1] := 6; K := B[-1] + B[0];\r\n"
                 "I := 2; N := -1; M[I, N] := 44; M[3, 4] := 9; L := M[2, -1];\r\n"
                 "I := 1; A[-(I + 1)] := 21; N := A[-2]; M[I + 1, -(I + 1)] := 3; I := M[2, -2];",
                 {{"J", "7"}, {"K", "11"}, {"L", "44"}, {"N", "21"}, {"I", "3"}});
}

TEST(VariableAccessRun, FieldsOfRecordsInArrays)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE R = RECORD A: INTEGER; B: BYTE END;\r\n"
                 "VAR I, J, K: INTEGER; RS: ARRAY [1..4] OF R;",
                 "I := 3; RS[I].B := 9; RS[I].A := -300; RS[4].B := 1;\r\n"
                 "J := RS[3].B + RS[4].B; K := RS[I].A;",
                 {{"J", "10"}, {"K", "-300"}});
}

// A value read through a pointer is not taken again from the register of
// another pointer's target: x := p^; q := p; y := s^ stores s^ in y.
TEST(VariableAccessRun, ValuesThroughPointers)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR X, Y, Z, U, V: INTEGER; P, Q, S: ^INTEGER;",
                 "U := 5; V := 8; P := @U; S := @V; X := P^; Q := P; Y := S^;\r\n"
                 "Q^ := 6; Z := P^;",
                 {{"X", "5"}, {"Y", "8"}, {"Z", "6"}, {"U", "6"}});
}

TEST(VariableAccessRun, TypedConstantElements)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("CONST T: ARRAY [-3..3] OF INTEGER = (10, 20, 30, 40, 50, 60, 70);\r\n"
                 "VAR I, J, K, L: INTEGER;",
                 "I := 1; J := T[-(I + 1)]; K := T[I + 2]; L := T[-3] + T[I];",
                 {{"J", "20"}, {"K", "70"}, {"L", "60"}});
}

TEST(VariableAccessRun, FieldsOfAWithRecord)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE R = RECORD A: INTEGER; B: BYTE END;\r\n"
                 "VAR I, J: INTEGER; RS: ARRAY [1..4] OF R;",
                 "I := 2; WITH RS[I] DO BEGIN A := 12; B := 3 END; J := RS[2].A + RS[2].B;",
                 {{"J", "15"}});
}

// WITH a^, b^ DO is WITH a^ DO WITH b^ DO: the second record of the list
// may be reached through a field of the first, here across a string call
// that makes the bases reload.
TEST(VariableAccessRun, WithListReachesAFieldOfAnEarlierRecord)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE PN = ^N; N = RECORD NAME: STRING[8]; COUNT: INTEGER END;\r\n"
                        "  PI = ^INFO; INFO = RECORD TITLE: STRING[8]; HEAD: PN END;\r\n"
                        "VAR P: PI; T: STRING[20]; K: INTEGER;\r\n"
                        "FUNCTION UP(X: STRING): STRING; BEGIN UP := X + '!' END;",
                        "NEW(P); NEW(P^.HEAD); P^.TITLE := 'list'; P^.HEAD^.NAME := 'first';\r\n"
                        "WITH P^, HEAD^ DO BEGIN COUNT := LENGTH(TITLE); T := UP(TITLE) + NAME; "
                        "K := COUNT + LENGTH(NAME) END",
                        {{"T", "'list!first'"}, {"K", "9"}});
}

// s[0] is the length byte; a register name selects a field of REGISTERS
// only; IORESULT is read at its run-time cell.
TEST(VariableAccessRun, StringCharactersRegistersAndNamedVariables)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR G, H: INTEGER; S: STRING[10]; C, D: CHAR; B: BYTE; R: REGISTERS;",
                 "S := 'ABC'; C := S[2]; D := S[0]; B := 1; S[B + 2] := 'X';\r\n"
                 "G := IORESULT; R.R1 := 70000; R.CCR := B; H := R.R1 - 69000 + R.CCR;",
                 {{"C", "'B'"}, {"D", "CHR(3)"}, {"S", "'ABX'"}, {"G", "0"}, {"H", "1001"}});
}

// A register that held a variable is taken again only while neither the
// register nor the variable has changed: not after a neg or not of the
// register, nor after a store through a pointer that may reach the variable.
TEST(VariableAccessRun, LoadsReuseOnlyUnchangedRegisters)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR X, Y, Z, W, A, B, C: INTEGER; P: ^INTEGER;",
                 "X := 5; Y := -X; Z := X; W := 5;\r\n"
                 "A := NOT X; B := X;\r\n"
                 "P := @X; X := 1; Y := X; P^ := 9; C := X;",
                 {{"Z", "5"}, {"W", "5"}, {"A", "-6"}, {"B", "5"}, {"Y", "1"}, {"C", "9"}, {"X", "9"}});
}

// Type casts inside an index, read and written, reach the same elements as
// ORD does: plain elements, string characters, elements passed by address,
// string and record elements, through a nested routine and in a loop test.
TEST(VariableAccessRun, TypeCastsInIndexes)
{
    SKIP_WITHOUT_H8RUN();
    const char* source =
        "PROGRAM P;\r\nTYPE REC = RECORD X: INTEGER; N: STRING[5] END;\r\n"
        "VAR A: ARRAY[0..255] OF INTEGER; S: STRING[20]; SA: ARRAY[0..9] OF STRING[8];\r\n"
        "  RA: ARRAY[0..9] OF REC; C: CHAR; I: INTEGER; K: BYTE; L: LONGINT;\r\n"
        "PROCEDURE BUMP(VAR V: INTEGER);\r\nBEGIN V := V + 10 END;\r\n"
        "PROCEDURE INNER;\r\nBEGIN A[INTEGER(C)] := A[INTEGER(C)] + 1; A[BYTE(I)] := A[BYTE(I)] + 1 END;\r\n"
        "BEGIN\r\n"
        "  FOR I := 0 TO 255 DO A[I] := 0;\r\n"
        "  C := 'A'; A[INTEGER(C)] := 5; WRITELN(A[INTEGER(C)], ' ', A[ORD(C)]);\r\n"
        "  I := 66; A[BYTE(I)] := 7; WRITELN(A[BYTE(I)], ' ', A[66]);\r\n"
        "  S := 'abcdefgh'; WRITELN(S[INTEGER(C) - 62]); S[INTEGER(C) - 63] := 'Z'; WRITELN(S);\r\n"
        "  K := 3; A[INTEGER(C) + K] := A[BYTE(I)] + 1; WRITELN(A[68]);\r\n"
        "  A[INTEGER(BYTE(I))] := A[INTEGER(CHAR(I))] + 2; WRITELN(A[66]);\r\n"
        "  FOR I := 0 TO 255 DO A[I] := I;\r\n"
        "  C := CHAR(3); I := 4; INNER; WRITELN(A[3], ' ', A[4]);\r\n"
        "  BUMP(A[INTEGER(C)]); WRITELN(A[3]);\r\n"
        "  SA[INTEGER(C)] := 'hello'; SA[BYTE(I)] := SA[INTEGER(C)] + '!'; WRITELN(SA[3], SA[4]);\r\n"
        "  WITH RA[INTEGER(C)] DO BEGIN X := 9; N := 'ab' END;\r\n"
        "  RA[BYTE(I)] := RA[INTEGER(C)]; WRITELN(RA[4].X, RA[4].N);\r\n"
        "  L := 5; A[INTEGER(L)] := 77; WRITELN(A[5], ' ', A[INTEGER(L)]);\r\n"
        "  I := 1; WHILE A[BYTE(I)] < 1000 DO A[BYTE(I)] := A[BYTE(I)] * 2; WRITELN(A[1]);\r\n"
        "  C := CHAR(4); A[INTEGER(C)] := 0; C := CHAR(5); A[INTEGER(C)] := A[INTEGER(C)] + 100;\r\n"
        "  WRITELN(A[4], ' ', A[5])\r\n"
        "END.\r\n";
    const RunOutcome run = CompileAndRun(source);
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "5 5\r\n7 7\r\nc\r\naZcdefgh\r\n8\r\n9\r\n4 5\r\n14\r\nhellohello!\r\n9ab\r\n"
                          "77 77\r\n1024\r\n0 177\r\n")
        << run.compile.asmText;
}

// A register that an earlier line loaded with a constant serves one
// operator of a nest only: the operand 3 of the outer "+" and of the inner
// AND or "-" in an index, where the element's address then needs a
// register, also as a FOR limit.  Once the outer operator holds it, the
// inner ones do not take it either as the value of a variable it was
// stored into (V := 7 leaves 7 in it, the outer AND 7 holds it, and the
// inner AND with V must not overwrite it).
TEST(VariableAccessRun, LoadedConstantServesOneOperatorOfANest)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE R = RECORD S: STRING[8]; W: WORD END;\r\n"
                        "VAR RS: ARRAY [1..4] OF R; A: ARRAY [1..4] OF INTEGER; I, J, K, L, M, N, P: INTEGER;\r\n"
                        "  V: LONGINT; T: 0..9;",
                        "RS[2].W := 64; A[2] := 7; I := 33;\r\n"
                        "J := 3; K := 3 + (RS[1 + (I AND 3)].W AND 2);\r\n"
                        "J := 3; L := (A[1 + (I AND 3)] AND 2) + 3;\r\n"
                        "J := 3; M := A[1 + (I AND 3)] - 3;\r\n"
                        "N := 0; FOR J := 3 TO 3 + (RS[1 + (I AND 3)].W AND 2) DO N := N + J;\r\n"
                        "V := 7; T := (((-255) AND V) + 32767) AND 7;\r\n"
                        "J := 7; P := (A[1 + (I AND 7)] + I) AND 7",
                        {{"K", "3"}, {"L", "5"}, {"M", "4"}, {"N", "3"}, {"T", "0"}, {"P", "0"}});
}

// The register that an earlier line loaded with an operator's constant also
// holds a variable stored from it: the left operand loads that variable
// into a register of its own, never into the constant's.
TEST(VariableAccessRun, ConstantRegisterIsNoLoadOfTheLeftOperand)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR A: ARRAY [1..4] OF INTEGER; I, J, K, M: INTEGER; B, C: BYTE; L, N: LONGINT;",
                        "A[4] := 1; I := 3;\r\n"
                        "J := 7; J := (J + I) AND 7;\r\n"
                        "K := 7; M := (K + A[1 + I]) - 7;\r\n"
                        "B := 7; C := 3; B := (B + C) AND 7;\r\n"
                        "L := 7; L := (L + I) AND 7;\r\n"
                        "N := 7; N := (N + A[1 + (I AND 7)]) OR 7",
                        {{"J", "2"}, {"M", "1"}, {"B", "2"}, {"L", "2"}, {"N", "15"}});
}

// Program variables read from a routine through the display register, with
// computed indexes: the register the base was copied into for the sum, the
// register inside a text that lea turned into an address, and an index
// register whose cache entry a call among the offsets flushed (a LONGINT
// index multiplied by a run-time routine) are given back, so the statement
// does not run out of registers.
TEST(VariableAccessRun, ComputedIndexesInARoutineGiveTheirRegistersBack)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE TR1 = RECORD F1: BYTE; F2: INTEGER; F3: LONGINT; F4: CHAR END;\r\n"
                        "VAR G9: ARRAY[1..2] OF TR1; G4: LONGINT; G7, G8, S, T, X: INTEGER; G6: ARRAY[0..4] OF INTEGER;\r\n"
                        "PROCEDURE P; BEGIN G6[G8] := G6[1 + G9[G4].F2] END;\r\n"
                        "PROCEDURE Q(VAR A, B, C, D, E, F, G: INTEGER);\r\n"
                        "BEGIN S := ((A * 8 + B) * 8 + C) * 8 + D; T := (E * 8 + F) * 8 + G END;\r\n"
                        "PROCEDURE R; BEGIN Q(G6[G8], G6[G7], G9[G8].F2, G9[G7].F2, G6[G8 + 1], G9[G4].F2, G6[G7 + 2]) END;",
                        "G4 := 1; G8 := 1; G9[1].F2 := 1; G6[2] := 7; P; X := G6[1];\r\n"
                        "G4 := 2; G7 := 2; G9[1].F2 := 5; G9[2].F2 := 6; G6[1] := 1; G6[2] := 2; G6[3] := 3; G6[4] := 4; R",
                        {{"X", "7"}, {"S", "686"}, {"T", "180"}});
}

// The same two levels down: a nested routine reads BYTE elements of a
// program array indexed by enumerations, one index a VAR parameter of the
// outer routine.
TEST(VariableAccessRun, ElementsReadTwoRoutinesDownGiveTheirRegistersBack)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE TE = (EA, EB, EC);\r\n"
                        "VAR G3: TE; G7: ARRAY[TE] OF BYTE; Y: INTEGER;\r\n"
                        "PROCEDURE P1(VAR A1: TE);\r\n"
                        "  PROCEDURE P2;\r\n"
                        "  BEGIN Y := ((PRED(G7[G3]) AND 255) + ((G7[EB] + G7[A1]) AND 255)) AND 255 END;\r\n"
                        "BEGIN P2 END;",
                        "G3 := EC; G7[EA] := 148; G7[EB] := 0; G7[EC] := 71; P1(G3)",
                        {{"Y", "141"}});
}

// "@" on a cast of a variable is the variable's address under the cast's
// type.
TEST(VariableAccessRun, AddressOfACast)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE REC4 = RECORD A, B, C, D: BYTE END;\r\n"
                        "VAR X: LONGINT; PR: ^REC4; D: BYTE;",
                        "X := 3; PR := @REC4(X); D := PR^.D; PR^.A := 1",
                        {{"D", "3"}, {"X", "16777219"}});
}

}  // namespace

// Pointer links loaded in a routine, the program's pointers reached
// through the display: the register a link was loaded through and the
// registers whose cache entries a pointer assignment flushed hold nothing
// the statement still reads, so a later statement gets them back instead
// of running out of registers.
TEST(VariableAccessRun, PointerChainsInARoutineGiveTheirRegistersBack)
{
    SKIP_WITHOUT_H8RUN();
    const char* declarations =
        "TYPE PN = ^TN; TN = RECORD NV, NL: INTEGER; NX: PN; FX: INTEGER END;\r\n"
        "VAR PT, PRC, PHEAD: PN; AC: ARRAY[1..5] OF INTEGER; C1, X, Y, Z: INTEGER;\r\n";
    struct Case {
        const char* routines;
        const char* body;
        std::initializer_list<DumpedValue> values;
    };
    const Case cases[] = {
        {"PROCEDURE P; BEGIN PT^.NV := AC[C1]; PT^.NL := PRC^.FX; PT^.NX := PHEAD END;",
         "C1 := 3; AC[3] := 17; PRC^.FX := 42; PHEAD^.NV := 5; P;\r\n"
         "X := PT^.NV; Y := PT^.NL; Z := PT^.NX^.NV",
         {{"X", "17"}, {"Y", "42"}, {"Z", "5"}}},
        // Two routines down, through a link of a link.
        {"PROCEDURE Q;\r\n"
         "  PROCEDURE R; BEGIN PT^.NL := PRC^.FX; PT^.NX^.NX := PRC; C1 := PT^.NV MOD 5 + 1 END;\r\n"
         "BEGIN R END;",
         "PT^.NV := 9; PRC^.FX := 42; PT^.NX := PHEAD; Q;\r\n"
         "X := PT^.NL; Y := C1; Z := PHEAD^.NX^.FX",
         {{"X", "42"}, {"Y", "5"}, {"Z", "42"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routines);
        ExpectProgramValues(std::string(declarations) + c.routines,
                            std::string("NEW(PT); NEW(PRC); NEW(PHEAD);\r\n") + c.body, c.values);
    }
}
