// Arguments of every kind passed to the program's own functions, run on the
// simulated H8/300H: what the function sees of each parameter and what a
// VAR parameter leaves in the caller's variable.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

constexpr const char* CallDeclarations =
    "TYPE S5 = STRING[5]; R10 = RECORD A, B: INTEGER; C: LONGINT; D: INTEGER END;\r\n"
    "A40 = ARRAY [1..20] OF INTEGER; PA40 = ^A40;\r\n"
    "VAR X, GI, GD, GR, GA, GP: INTEGER; GB: BYTE; GL: LONGINT; GC: CHAR; GS, GT, GU: STRING;\r\n"
    "B: BYTE; C: CHAR; S: STRING; R: R10; A, A2: A40; PA: PA40;\r\n"
    "FUNCTION F(I: INTEGER; B: BYTE; L: LONGINT; CH: CHAR; VAR D: INTEGER; S: S5; T: STRING;\r\n"
    "  U: S5; Q: R10; AR: A40; P: A40): INTEGER;\r\n"
    "BEGIN\r\n"
    "GI := I; GB := B; GL := L; GC := CH; D := D + 1; GS := S; GT := T; GU := U;\r\n"
    "GR := Q.B + Q.D; GA := AR[1] + AR[20]; GP := P[2];\r\n"
    "F := I + B\r\n"
    "END;\r\n";

// Every parameter kind in one call: values as the function's formals take
// them (a string cut to its formal's length, a CHAR as a string), a VAR
// parameter changed, structured values copied whole.
TEST(ParameterRun, EveryKindOfArgument)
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

} // namespace
