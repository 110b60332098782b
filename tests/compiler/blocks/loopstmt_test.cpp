// Loop and IF statements: the lines of each shape, the hint for a control
// variable that is not local, and the errors of the headings.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "compile_helper.h"
#include "error_table.h"

namespace {

std::string Program(const std::string& declarations, const std::string& statements)
{
    return "PROGRAM P;\r\n" + declarations + "\r\nBEGIN\r\n" + statements + "\r\nEND.\r\n";
}

// The same followed by a REAL store: a call as the last statement keeps the
// stores before it, which would be dead before the frame release.
std::string KeptProgram(const std::string& declarations, const std::string& statements)
{
    return Program(declarations + "\r\nVAR KEEP: REAL;", statements + ";\r\nKEEP := 0.0");
}

// The main program's statement lines: after its entry (the save of the
// frame pointer and the frame reservation, when one is left), up to its
// exit, comment lines and unlabelled "nop" lines left out, each line
// ending in CR LF.
std::string BodyLines(const std::string& text)
{
    std::string body;
    bool inBody = false;
    int entryLinesLeft = 0;     // of the entry, after mov.l fp,\ram+12
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\n');) {
        if (line.rfind("\\P:", 0) == 0) {
            inBody = false;
            body.clear();
        }
        if (line == "\tmov.l\tfp,\\ram+12\r") {
            entryLinesLeft = 2;
            continue;
        }
        if (entryLinesLeft > 0 && line[0] != ';') {
            if (--entryLinesLeft == 1)
                continue;   // mov.l fp,@-sp
            inBody = true;
            if (line.rfind("\tsub.l\t#", 0) == 0 || line.rfind("\tsubs\t#", 0) == 0)
                continue;
        }
        if (line.find("mov.l\tfp,sp") != std::string::npos || line.rfind("\\eoc", 0) == 0)
            inBody = false;
        if (inBody && !line.empty() && line[0] != ';' && line != "\tnop\r")
            body += line + "\n";
    }
    return body;
}

// Lines written as "op operands / $4: op operands / ...": TABs after the
// label and the opcode, CR LF after each line.
std::string Asm(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const std::size_t cut = text.find(" / ");
        std::string_view line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 3);
        const std::size_t colon = line.find(": ");
        if (colon != std::string_view::npos && line[0] == '$') {
            out += std::string(line.substr(0, colon + 1));
            line = line.substr(colon + 2);
        }
        const std::size_t space = line.find(' ');
        out += "\t" + std::string(line.substr(0, space));
        if (space != std::string_view::npos)
            out += "\t" + std::string(line.substr(space + 1));
        out += "\r\n";
    }
    return out;
}

struct ShapeCase {
    const char* declarations;
    const char* statements;
    const char* lines;      // as Asm reads them
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.statements; }
};

class StatementShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(StatementShapes, GiveTheirLines)
{
    const CompileOutcome outcome = CompileSource(KeptProgram(GetParam().declarations, GetParam().statements));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    // Only the statement's own lines are compared: the ELSE branch's final
    // jump to the next line is left to the flush-time rules.
    const std::string expected = Asm(GetParam().lines);
    EXPECT_EQ(BodyLines(outcome.asmText).substr(0, expected.size()), expected) << outcome.asmText;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, StatementShapes,
    ::testing::Values(
        // Constant bounds: no jump in front of the body, the signed test.
        // The variable lives in the lowest register the loop leaves free;
        // the body's read of it becomes a read of that register.
        ShapeCase{"VAR I, N: INTEGER;", "FOR I := 1 TO 10 DO N := I",
                  "mov.w #1,r2 / $4: mov.w r2,@(-8,fp) / inc.w #1,r2 / cmp.w #10,r2 / ble $4"},
        // A variable limit is loaded once into a register of its own; the
        // guard skips the body when the start lies past it, and the compare
        // before the step ends a loop whose limit is 32767.  The body's
        // clear of r0 is hoisted in front of the loop.
        ShapeCase{"VAR I, N: INTEGER;", "FOR I := 1 TO N DO N := 0",
                  "mov.w #1,r2 / mov.w @(-8,fp),r3 / cmp.w r3,r2 / bgt $4 / xor.w r0,r0 / "
                  "$6: mov.w r0,@(-8,fp) / cmp.w r3,r2 / beq $4 / inc.w #1,r2 / bra $6 / $4: bsr \\lodri"},
        // A constant limit that is not the type's end keeps the signed test:
        // start + 1 kept in the register, the loop entered at its test; with no
        // compare the step sets the flags, and "bpl" reads them as the store did.
        ShapeCase{"VAR I, N: INTEGER;", "FOR I := N DOWNTO 0 DO N := 0",
                  "mov.w @(-8,fp),r1 / inc.w #1,r1 / xor.w r0,r0 / bra $4 / $6: mov.w r0,@(-8,fp) / "
                  "$4: dec.w #1,r1 / bpl $6"},
        // A constant start past the limit: the body is jumped over; a loop
        // not entered at its top is not counted down.
        ShapeCase{"VAR I, N: INTEGER;", "FOR I := 10 TO 1 DO N := 0",
                  "mov.w #9,r1 / xor.w r0,r0 / bra $4 / $6: mov.w r0,@(-8,fp) / "
                  "$4: inc.w #1,r1 / cmp.w #1,r1 / ble $6"},
        // Where the signed test would misread the bounds, the loop ends when
        // the step reaches the value past the limit.  A body that does not
        // read the variable counts down from the exact number of steps: 200,
        // and 32768 for the whole upper half of INTEGER.
        ShapeCase{"VAR B: BYTE; N: INTEGER;", "FOR B := 1 TO 200 DO N := 1",
                  "mov.b #200,r2 / mov.w #1,r0 / $4: mov.w r0,@(-8,fp) / dec.b #1,r2 / bne $4"},
        ShapeCase{"VAR I, N: INTEGER;", "FOR I := 0 TO 32767 DO N := 1",
                  "mov.w #32768,r2 / mov.w #1,r0 / $4: mov.w r0,@(-8,fp) / dec.w #1,r2 / bne $4"},
        ShapeCase{"VAR N: INTEGER;", "REPEAT N := 1 UNTIL FALSE",
                  "$3: mov.w #1,r0 / mov.w r0,@(-6,fp) / bra $3"},
        // Nothing jumps back: the loop's label goes.
        ShapeCase{"VAR N: INTEGER;", "REPEAT N := 1 UNTIL TRUE", "mov.w #1,r0 / mov.w r0,@(-6,fp)"},
        ShapeCase{"VAR N: INTEGER;", "WHILE N > 0 DO N := N - 1",
                  "$3: mov.w @(-6,fp),r0 / ble $4 / dec.w #1,r0 / mov.w r0,@(-6,fp) / bra $3"},
        // Both branches begin with a load into r0, which the test uses: the
        // test moves to r1 and the load goes in front of it.  Both branches
        // end in the store of Y: the THEN branch jumps to the ELSE branch's.
        ShapeCase{"VAR A, X, Y: INTEGER;",
                  "IF A > 0 THEN BEGIN X := 1; Y := 2 END ELSE BEGIN X := 1; Y := 3 END",
                  "mov.w #1,r0 / mov.w r0,@(-8,fp) / mov.w @(-6,fp),r1 / ble $3 / mov.w #2,r0 / "
                  "bra $8 / $3: mov.w #3,r0 / $8: mov.w r0,@(-10,fp)"},
        // The test left A in r0: both branches drop their load of it; the
        // store is shared.
        ShapeCase{"VAR A, X: INTEGER;", "IF A > 0 THEN X := A + 1 ELSE X := A + 2",
                  "mov.w @(-6,fp),r0 / ble $3 / inc.w #1,r0 / bra $8 / "
                  "$3: inc.w #2,r0 / $8: mov.w r0,@(-8,fp)"},
        // The test adds to the register it loaded I into: the branches' load
        // of I is hoisted, not dropped, and the second load of I becomes a
        // move.  With the store shared, the THEN branch is only a jump to it,
        // and the test branches there itself.
        ShapeCase{"VAR I, N, X: INTEGER;", "IF I + 3 > N THEN X := I ELSE X := I + 1",
                  "mov.w @(-6,fp),r0 / mov.w r0,r2 / add.w #3,r2 / mov.w @(-8,fp),r1 / "
                  "cmp.w r1,r2 / bgt $8 / inc.w #1,r0 / $8: mov.w r0,@(-10,fp)"},
        // Without ELSE the reload of A in the THEN branch goes; the false
        // label goes to the next statement's first line.
        ShapeCase{"VAR A, X: INTEGER;", "IF A > 0 THEN X := A",
                  "mov.w @(-6,fp),r0 / ble $3 / mov.w r0,@(-8,fp) / $3: bsr \\lodri"},
        // The whole THEN branch is the start of the ELSE branch: both ways do
        // the same, so the test and its load go as well.  The THEN branch
        // jumps into the ELSE branch's copy; the false label keeps the
        // count of the jumps that went.
        ShapeCase{"VAR A, X: INTEGER;", "IF A > 0 THEN X := 1 ELSE X := 1",
                  "$3: mov.w #1,r0 / mov.w r0,@(-8,fp)"}));

using ErrorCase = ProgramErrorCase;

class StatementErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(StatementErrors, EndTheCompilation)
{
    ExpectProgramError(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, StatementErrors,
    ::testing::Values(ErrorCase{"VAR A: INTEGER;", "IF A > 0 A := 1", 17},
                      ErrorCase{"VAR A: INTEGER;", "WHILE A > 0 A := 1", 13},
                      ErrorCase{"VAR A: INTEGER;", "REPEAT A := 1 END", 16},
                      ErrorCase{"VAR A: INTEGER;", "REPEAT A := 1 UNTIL 1", 20},
                      ErrorCase{"VAR A: INTEGER;", "FOR Q := 1 TO 2 DO A := 1", 41},
                      ErrorCase{"VAR W: WORD;", "FOR W := 1 TO 2 DO W := 1", 24},
                      ErrorCase{"VAR C: CHAR;", "FOR C := 'A' TO 'B' DO C := 'A'", 24},
                      ErrorCase{"VAR S: 1..5;", "FOR S := 1 TO 2 DO S := 1", 24},
                      ErrorCase{"VAR I: INTEGER;", "FOR I = 1 TO 2 DO I := 1", 7},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 'A' TO 2 DO I := 1", 44},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 1 TO 'B' DO I := 1", 44},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 0 TO 1E38 DO I := 1", 44},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 1.5 TO 2 DO I := 1", 44},
                      ErrorCase{"VAR I: INTEGER; R: REAL;", "FOR I := 10 DOWNTO R DO I := 1", 44},
                      ErrorCase{"VAR L: LONGINT; R: REAL;", "FOR L := R TO 2 DO L := 1", 44},
                      ErrorCase{"VAR B: BYTE;", "FOR B := 0 TO 300 DO B := 1", 45},
                      ErrorCase{"VAR B: BYTE;", "FOR B := -1 TO 5 DO B := 1", 45},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 40000 DOWNTO 1 DO I := 1", 45},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 1 TO 70000 DO I := 1", 45},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 1 UPTO 2 DO I := 1", 18},
                      ErrorCase{"VAR I: INTEGER;", "FOR I := 1 TO 2 I := 1", 13}));

TEST(ForHint, OnlyANonLocalControlVariableGetsTheHint)
{
    const std::string hint = ";#Using local var makes compact code!";
    const CompileOutcome local =
        CompileSource("PROGRAM P;\r\nPROCEDURE Q; VAR I, N: INTEGER;\r\nBEGIN FOR I := 1 TO 2 DO N := I END;\r\n"
                      "BEGIN END.\r\n");
    ASSERT_TRUE(local.finished) << local.asmText;
    EXPECT_EQ(local.asmText.find(hint), std::string::npos);
    const char* nonLocal[] = {
        "PROGRAM P; VAR I: INTEGER;\r\nPROCEDURE Q; VAR N: INTEGER;\r\nBEGIN FOR I := 1 TO 2 DO N := I END;\r\n"
        "BEGIN END.\r\n",
        "PROGRAM P;\r\nPROCEDURE Q(VAR I: INTEGER); VAR N: INTEGER;\r\nBEGIN FOR I := 1 TO 2 DO N := I END;\r\n"
        "BEGIN END.\r\n",
    };
    for (const char* source : nonLocal) {
        const CompileOutcome outcome = CompileSource(source);
        ASSERT_TRUE(outcome.finished) << outcome.asmText;
        EXPECT_NE(outcome.asmText.find(hint + "\r\n"), std::string::npos) << source;
    }
}

}  // namespace
