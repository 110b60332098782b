// VAR sections in whole compilations: the equ lines of stack, work-area,
// ABSOLUTE and EXTERNAL variables, the frame slots that stores reach, and
// the errors of the declarations.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"

namespace {

// Compiles whole programs and units and searches their assembly text. It checks the equ lines that
// place main-program, unit work-area, ABSOLUTE and EXTERNAL variables, the frame offsets that
// stores to locals use, and the error number of each faulty VAR section. Program and Unit build
// the sources. Stack is a {$M} directive put ahead of a program; with it, variables are placed as
// offsets from \stack, and without it no such equ lines appear.
constexpr const char* Stack = "{$M 0,$FFF000}\r\n";

// The before text comes ahead of PROGRAM, which is where directives such as Stack must go.
std::string Program(const std::string& declarations, const std::string& body = "",
                    const std::string& before = "")
{
    return before + "PROGRAM P;\r\n" + declarations + "\r\nBEGIN\r\n" + body + "\r\nEND.\r\n";
}

std::string Unit(const std::string& interfacePart, const std::string& implementationPart = "")
{
    return "UNIT U;\r\nINTERFACE\r\n" + interfacePart + "\r\nIMPLEMENTATION\r\n" + implementationPart +
           "\r\nEND.\r\n";
}

// One source, with text that must appear in its assembly and text that must not.
struct LinesCase {
    const char* what;
    std::string source;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Names of eight characters or more get one tab before equ and shorter ones get two; a stack
// INTEGER X takes \stack-18, and the BYTE after it takes \stack-19.
TEST(VarDeclaration, EquLinesOfEveryStorage)
{
    // In a unit work area, a BYTE at WORK pushes the next INTEGER to WORK+2. $1001 is rounded up
    // to even, 4098, and 0:$20 gives 32. NEXTOF a stack variable subtracts (A-2), while in a unit
    // it adds its size, left to the assembler to round up ((B+1+1)/2*2 for a BYTE). 9000 INTEGERs
    // put the next name at WORK+18000. EXTERNAL names take no space, so D follows C at WORK+2.
    const LinesCase cases[] = {
        {"stack variables of the main program",
         Program("VAR X: INTEGER; LONGNAME1: BYTE;", "", Stack),
         {"X\t\tequ\t\\stack-18\r\n", "LONGNAME1\tequ\t\\stack-19\r\n"}, {}},
        {"no stack, no equ line", Program("VAR X: INTEGER;"), {}, {"equ\t\\stack-"}},
        {"work area of a unit", Unit("VAR A: BYTE; B: INTEGER; C: LONGINT;"),
         {"A\t\tequ\tU.WORK\r\n", "B\t\tequ\tU.WORK+2\r\n", "C\t\tequ\tU.WORK+4\r\n"}, {}},
        {"addresses", Program("VAR P: BYTE ABSOLUTE $FFFFA1; W: INTEGER ABSOLUTE $1001; S: INTEGER ABSOLUTE 0:$20;"),
         {"P\t\tequ\t16777121\r\n", "W\t\tequ\t4098\r\n", "S\t\tequ\t32\r\n"}, {}},
        {"next to a stack variable", Program("VAR A: INTEGER; B: INTEGER ABSOLUTE NEXTOF A;", "", Stack),
         {"B\t\tequ\tA-2\r\n"}, {}},
        {"at and next to named variables",
         Unit("CONST T: INTEGER = 5;\r\nVAR A: INTEGER; B: BYTE ABSOLUTE NEXTOF A; W: INTEGER ABSOLUTE NEXTOF B;"
              " V: INTEGER ABSOLUTE T; Z: INTEGER ABSOLUTE A;"),
         {"B\t\tequ\tA+2\r\n", "W\t\tequ\t(B+1+1)/2*2\r\n", "V\t\tequ\t\\T\r\n", "Z\t\tequ\tA\r\n"}, {}},
        {"long names are never cut",
         "UNIT LONGUNITNAMEXXXXXXXXX;\r\nINTERFACE\r\nVAR A: ARRAY [1..9000] OF INTEGER; VARIABLENAMEOFTWENTYTHR: INTEGER;\r\n"
         "  NEXTVARIABLEOFTWENTYTH: INTEGER ABSOLUTE NEXTOF VARIABLENAMEOFTWENTYTHR;\r\nIMPLEMENTATION\r\nEND.\r\n",
         {"VARIABLENAMEOFTWENTYTHR\tequ\tLONGUNITNAMEXXXXXXXXX.WORK+18000\r\n",
          "NEXTVARIABLEOFTWENTYTH\tequ\t(VARIABLENAMEOFTWENTYTHR+2+1)/2*2\r\n"},
         {}},
        {"every name of an ABSOLUTE list", Program("VAR P, Q: BYTE ABSOLUTE $FFFFA1;"),
         {"P\t\tequ\t16777121\r\n", "Q\t\tequ\t16777121\r\n"}, {}},
        {"EXTERNAL in a unit takes no work area",
         Unit("", "VAR C: BYTE; X: INTEGER; EXTERNAL; D: INTEGER;"),
         {"C\t\tequ\tU.WORK\r\n", "D\t\tequ\tU.WORK+2\r\n"}, {"X\t"}},
        {"EXTERNAL in the main program with a stack",
         Program("VAR X: INTEGER; EXTERNAL; Y: INTEGER;", "", Stack), {"Y\t\tequ\t\\stack-18\r\n"}, {"X\t"}},
    };
    for (const LinesCase& c : cases) {
        const CompileOutcome outcome = CompileSource(c.source);
        EXPECT_TRUE(outcome.finished) << c.what << "\n" << outcome.asmText;
        // Each line is searched anywhere in the text, so the order between lines is not checked.
        for (const std::string& line : c.present)
            EXPECT_NE(outcome.asmText.find(line), std::string::npos) << c.what << ": " << line << "\n" << outcome.asmText;
        // An absent entry such as "X\t" proves an EXTERNAL name writes no equ line at all.
        for (const std::string& text : c.absent)
            EXPECT_EQ(outcome.asmText.find(text), std::string::npos) << c.what << ": " << text << "\n" << outcome.asmText;
    }
}

TEST(VarDeclaration, FrameSlotsOfLocals)
{
    // Locals of level 2 lie below the two display slots; X, EXTERNAL, gives
    // its slot to Y; Z aliases B through the display of B's level.  (The
    // last statement reads the stores, whose slots are checked: a store
    // just before the frame release is dropped.)
    const CompileOutcome outcome = CompileSource(Program(
        "PROCEDURE Q;\r\nVAR A: BYTE; B: INTEGER; X: INTEGER; EXTERNAL; Y: INTEGER;\r\n"
        "  PROCEDURE R; VAR Z: INTEGER ABSOLUTE B; BEGIN Z := 4 END;\r\n"
        "BEGIN A := 1; B := 2; Y := 3; IF Y > A THEN B := Y END;"));
    // The offsets below are checked only if the whole program compiled.
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    // A BYTE takes -9, B is aligned to -12 and Y gets -14 because X has no slot. R loads Q's frame
    // pointer from its own -8 slot into r1 and stores through -12, which is B.
    for (const char* line : {"\tmov.b\tr0,@(-9,fp)\r\n", "\tmov.w\tr0,@(-12,fp)\r\n", "\tmov.w\tr0,@(-14,fp)\r\n",
                             "\tmov.l\t@(-8,fp),r1\r\n\tmov.w\tr0,@(-12,r1)\r\n"})
        EXPECT_NE(outcome.asmText.find(line), std::string::npos) << line << "\n" << outcome.asmText;
}

// Each source holds one faulty VAR declaration; the size cases fail on total space, for example
// two 10000000-byte arrays that each fit alone but together exceed 16777216 bytes.
TEST(VarDeclaration, Errors)
{
    const struct {
        std::string source;
        int error;
    } cases[] = {
        {Program("VAR ;"), 58},
        {Program("VAR A, ;"), 58},
        {Program("VAR A INTEGER;"), 2},
        {Program("VAR A: INTEGER"), 1},
        {Program("VAR A, A: INTEGER;"), 43},
        {Program("VAR A: INTEGER; ABSOLUTE 5;"), 53},
        {Program("VAR A: INTEGER; EXTERNAL 5;"), 1},
        {Program("VAR A: INTEGER ABSOLUTE 5 6;"), 1},
        {Program("VAR A: INTEGER ABSOLUTE NEXTOF 5;"), 92},
        {Program("VAR A: INTEGER ABSOLUTE 'x';"), 22},
        {Program("VAR A: INTEGER ABSOLUTE 2 + 3.5;"), 22},
        {Program("VAR A: INTEGER; B: INTEGER ABSOLUTE A;"), 82},
        {Program("PROCEDURE Q; VAR A: INTEGER; B: INTEGER ABSOLUTE NEXTOF A; BEGIN END;"), 92},
        {Program("PROCEDURE Q(V: INTEGER); VAR B: INTEGER ABSOLUTE NEXTOF V; BEGIN END;"), 92},
        // Frames and work areas that the target's address space cannot hold.
        {Program("VAR A: ARRAY [1..16777213] OF BYTE;"), 45},
        {Program("TYPE T = ARRAY [1..10000000] OF BYTE; VAR A: T; B: T;"), 45},
        {Program("TYPE T = ARRAY [1..16000000] OF BYTE;\r\n"
                 "PROCEDURE Q; VAR A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, R, S: T; BEGIN END;"),
         45},
        {Program("PROCEDURE Q; VAR A: ARRAY [1..16777000] OF BYTE; B: ARRAY [1..300] OF INTEGER; BEGIN END;"), 45},
        {Unit("VAR A: ARRAY [1..16777215] OF BYTE; B: INTEGER;"), 45},
        // Equ lines already written to the file cannot be taken back.
        {Unit("VAR X: INTEGER;\r\nEXTERNAL;"), 53},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(c.source);
        EXPECT_FALSE(outcome.finished) << c.source;
        // ErrorNumberIn reads the number from the assembly text rather than from the messages, so
        // the error must be written into the output.
        EXPECT_EQ(ErrorNumberIn(outcome.asmText), c.error) << c.source << "\n" << outcome.asmText;
    }
}

}  // namespace
