// WRITE and WRITELN on the simulator: what a program prints for each kind
// of item, width and file, and the bytes a typed file receives.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "io_run.h"

namespace {

// EMPTY has only a variant part with no fields, so writing Z prints nothing; V's four CHAR fields
// print as "pqrs".
constexpr const char* Declarations =
    "TYPE REC4 = RECORD A, B, C, D: CHAR END; EMPTY = RECORD CASE BYTE OF 0: () END;\r\n"
    "VAR C: CHAR; I, N: INTEGER; L, WL: LONGINT; X: REAL; S: STRING[10]; W: WORD; B: BYTE;\r\n"
    "  N9: 1..9; V: REC4; Z: EMPTY;\r\n";

// Every expected line below follows from these values; for example I = -42 with N = 6 makes I:N
// print "   -42".
constexpr const char* Values =
    "C := 'x'; I := -42; N := 6; L := 123456789; WL := 7; X := 3.14159; S := 'abc'; W := 65535;\r\n"
    "B := 200; N9 := 7; V.A := 'p'; V.B := 'q'; V.C := 'r'; V.D := 's';\r\n";

// Splits the console output into its lines (CR LF).
std::vector<std::string> Lines(const std::string& output)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Each step takes the text up to the next CR LF and jumps past both bytes. A final CR LF ends
    // the loop without adding an empty line, two CR LFs in a row give an empty line (the
    // WRITELN('') case), and text with no CR LF at the end still becomes a last line.
    while (at < output.size()) {
        std::size_t end = output.find("\r\n", at);
        if (end == std::string::npos)
            end = output.size();
        lines.push_back(output.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Every statement prints one line.
TEST(WriteRun, PrintedLinesOfEachItem)
{
    SKIP_WITHOUT_H8RUN();
    // Worked case with WL = 7: I:7 gives "    -42", X:7:2 gives "   3.14", C:2 gives " x" and S:7
    // gives "    abc", so all the LONGINT widths take effect.
    const struct {
        const char* statement;
        const char* line;
    } cases[] = {
        {"WRITELN(I);", "-42"},
        {"WRITELN(I:6);", "   -42"},
        {"WRITELN(I:1);", "-42"},
        {"WRITELN(I:N);", "   -42"},
        {"WRITELN(L);", "123456789"},
        // A LONGINT width or number of decimals is passed as a word.
        {"WRITELN(I:WL, X:WL:WL - 5, C:WL - 5, S:WL);", "    -42   3.14 x    abc"},
        {"WRITELN(L:12, -L);", "   123456789-123456789"},
        {"WRITELN(W, ' ', B, ' ', N9);", "65535 200 7"},
        {"WRITELN(-32768, ' ', 2147483647);", "-32768 2147483647"},
        {"WRITELN(I * 2 + 1:5);", "  -83"},
        {"WRITELN(C);", "x"},
        {"WRITELN(C, C);", "xx"},
        {"WRITELN(C:3);", "  x"},
        {"WRITELN('y':2, C:N);", " y     x"},
        {"WRITELN(CHR(ORD(C) + 1));", "y"},
        {"WRITELN('Hello, world');", "Hello, world"},
        {"WRITELN(S);", "abc"},
        {"WRITELN(S:8, '|');", "     abc|"},
        {"WRITELN(S + '!', S:2);", "abc!abc"},
        {"WRITELN('');", ""},
        {"WRITELN(X);", "3.1"},
        {"WRITELN(X:8:3);", "   3.142"},
        {"WRITELN(-X:0:2);", "-3.14"},
        {"WRITELN(X:6);", "   3.1"},
        {"WRITELN(X * 2:N:N - 4);", "  6.28"},
        {"WRITELN(I, ' ', C, ' ', S, ' ', X:4:1);", "-42 x abc  3.1"},
        {"WRITE('a'); WRITE(I); WRITELN;", "a-42"},
        {"WRITELN(CON, 'con');", "con"},
        {"WRITE(AUX, 'aux'); WRITELN(AUX);", "aux"},
        {"WRITELN(LST, I:4);", " -42"},
        {"WRITE(V); WRITELN;", "pqrs"},
        {"WRITE(Z); WRITELN('.');", "."},
    };
    // All statements run in one program, so output line k belongs to case k. The line count is
    // asserted first because one statement that printed no line, or two, would shift every later
    // comparison.
    std::string body = Values;
    for (const auto& c : cases)
        body += std::string(c.statement) + "\r\n";
    const std::string source = std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + "END.\r\n";
    const RunOutcome run = CompileAndRun(source);
    // On failure the assembler text, or the run's diagnostics, is printed to show why.
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), std::size(cases)) << run.output;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].line) << cases[i].statement;
}

// With {$I+} every writing call is checked; a good write passes the check.
TEST(WriteRun, IoCheckPassesAfterGoodWrites)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = ExpectPrinted(
        "{$I+}\r\nPROGRAM P;\r\nVAR I: INTEGER;\r\nBEGIN\r\nI := 5;\r\nWRITE('a', I:3);\r\nWRITELN;\r\n"
        "WRITELN(AUX, 'b')\r\nEND.\r\n",
        "", "a  5\r\nb\r\n");
    // With {$I+}, the check appears in the assembler text as a "trapa #0".
    EXPECT_NE(run.compile.asmText.find("\ttrapa\t#0"), std::string::npos);
}

// A record above 65535 bytes: the loop counts with a long word.
TEST(WriteRun, RecordLargerThanAWordCount)
{
    SKIP_WITHOUT_H8RUN();
    RunOptions options;
    // The FOR loop of 70000 stores plus 70000 written characters needs a large step budget.
    options.maxSteps = 20000000;
    // 70000 characters is above 65535, so a 16-bit count would wrap; the expected line is "a",
    // 69998 dots and "z".
    ExpectPrinted(
        "PROGRAM P;\r\nTYPE BIG = RECORD A: ARRAY [1..70000] OF CHAR END;\r\nVAR BR: BIG; I: LONGINT;\r\n"
        "BEGIN\r\nFOR I := 1 TO 70000 DO BR.A[I] := '.';\r\nBR.A[1] := 'a'; BR.A[70000] := 'z';\r\nWRITE(BR); WRITELN\r\nEND.\r\n",
        options, "a" + std::string(69998, '.') + "z\r\n");
}

// Each case's declarations must declare F, because the program built around it assigns, rewrites
// and closes F.
struct FileCase {
    const char* declarations;
    const char* statements;
    // A std::string with an explicit length, because the expected bytes can include zero bytes.
    std::string bytes;
    // Lets googletest name a failing parameter by its statements.
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.statements; }
};

// Text files get the text; typed files the raw bytes of each integer, most
// significant first, and a record byte by byte.
const FileCase FileCases[] = {
        {"VAR F: TEXT; I: INTEGER;", "I := -7; WRITELN(F, 'I=', I:3); WRITE(F, 'x')", "I= -7\r\nx"},
        {"VAR F: FILE OF CHAR; I: INTEGER;", "I := 12; WRITE(F, I, 'c')", "12c"},
        {"VAR F: FILE OF BYTE; I: INTEGER;", "I := 258; WRITE(F, I, 65)", std::string("\x02" "A")},
        {"VAR F: FILE OF INTEGER; I: INTEGER;", "I := 258; WRITE(F, I, -2)",
         std::string("\x01\x02\xff\xfe", 4)},
        {"VAR F: FILE OF LONGINT; L: LONGINT;", "L := 16909060; WRITE(F, L, -2)",
         std::string("\x01\x02\x03\x04\xff\xff\xff\xfe", 8)},
        // A shorter item for a 4-byte component is widened first.
        {"VAR F: FILE OF LONGINT; I: INTEGER; W: WORD; B: BYTE;",
         "I := -2; W := 65534; B := 255; WRITE(F, I, W, B)",
         std::string("\xff\xff\xff\xfe\x00\x00\xff\xfe\x00\x00\x00\xff", 12)},
        {"TYPE R = RECORD A, B, C, D: CHAR END; VAR F: FILE OF R; V: R;",
         "V.A := 'k'; V.B := 'l'; V.C := 'm'; V.D := 'n'; WRITE(F, V)", "klmn"},
};

// One test runs for each FileCase. Worked case: I := 258 is hex 0102, so FILE OF INTEGER receives
// 01 02 and then -2 as ff fe, while FILE OF BYTE keeps only the low byte 02.
class WriteFileRun : public ::testing::TestWithParam<FileCase> {};

TEST_P(WriteFileRun, ReceivesItsBytes)
{
    SKIP_WITHOUT_H8RUN();
    const FileCase& c = GetParam();
    // The statements get their ";" here, so the case statements carry no trailing semicolon.
    const std::string source = std::string("PROGRAM P;\r\n") + c.declarations +
                               "\r\nBEGIN\r\nASSIGN(F, 'OUT.DAT'); REWRITE(F);\r\n" +
                               c.statements + ";\r\nCLOSE(F)\r\nEND.\r\n";
    RunOptions options;
    // Makes the run collect the files the program writes in run.files, keyed by name.
    options.useFiles = true;
    // The empty expected output means nothing may reach the console.
    const RunOutcome run = ExpectPrinted(source, options, "");
    const auto file = run.files.find("OUT.DAT");
    // A missing file compares as "(no file)", which no case expects, so the failure shows a
    // readable value and end() is never dereferenced.
    EXPECT_EQ(file != run.files.end() ? file->second : "(no file)", c.bytes) << c.statements;
}

INSTANTIATE_TEST_SUITE_P(Files, WriteFileRun, ::testing::ValuesIn(FileCases));

}  // namespace
