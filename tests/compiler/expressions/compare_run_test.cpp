// The relation table on the simulated H8/300H: every relation over pairs
// of operand types and their boundary values, with the right operand a
// variable and, for equal types, a constant on either side.  Each case
// sets one bit per relation that took its THEN branch; the masks the
// program ends with are compared with those computed here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "run_helper.h"

namespace {

using Values = std::vector<std::int64_t>;

// How the compiler orders a pair: by value, or as unsigned 16-bit words
// (WORD against INTEGER).
enum class Order { Value, Word };

struct TypePair {
    const char* left;
    const char* right;
    Values leftValues;
    Values rightValues;
    Order order = Order::Value;
};

const Values IntegerValues = {-32768, -1, 0, 127, 128, 255, 256, 32767};
const Values ByteValues = {0, 1, 127, 128, 255};
const Values WordValues = {0, 255, 256, 32767, 32768, 65535};
const Values LongValues = {-2147483647 - 1, -32768, -1, 0, 65535, 65536, 2147483647};
// Half-width katakana (161, 223) are one byte each in CP932.
const Values CharValues = {32, 65, 126, 161, 223};
const Values BooleanValues = {0, 1};

constexpr const char* Relations[] = {"=", "<>", "<", "<=", ">", ">="};

// The mask for keys of any ordered kind (reals, strings).
template <typename Key>
int KeyMask(const Key& a, const Key& b)
{
    const bool holds[] = {a == b, a != b, a < b, a <= b, a > b, a >= b};
    int mask = 0;
    for (int k = 0; k < 6; ++k)
        mask |= holds[k] ? 1 << k : 0;
    return mask;
}

// The bits of the relations that hold, in the order of Relations.
int Mask(std::int64_t a, std::int64_t b, Order order)
{
    if (order == Order::Word) {
        a &= 0xFFFF;
        b &= 0xFFFF;
    }
    return KeyMask(a, b);
}

std::string Literal(const char* type, std::int64_t v)
{
    const std::string t = type;
    if (t == "CHAR")
        return "'" + std::string(1, static_cast<char>(v)) + "'";
    if (t == "BOOLEAN")
        return v != 0 ? "TRUE" : "FALSE";
    // The most negative long has no literal of its own.
    if (v == -2147483647 - 1)
        return "(-2147483647 - 1)";
    return std::to_string(v);
}

struct Case {
    std::string name;
    int expected;
};


// Statements that leave in the variable the mask of the relations of
// left and right that hold.
std::string MaskStatements(const std::string& name, const std::string& left, const std::string& right)
{
    std::string text = "  " + name + " := 0;\r\n";
    for (int k = 0; k < 6; ++k)
        text += "  IF " + left + " " + Relations[k] + " " + right + " THEN " + name + " := " + name + " + " +
                std::to_string(1 << k) + ";\r\n";
    return text;
}

// The program with a BYTE variable for every case (declarations end with a
// line end); each must end with its expected mask.
void RunMaskProgram(std::string declarations, const std::string& body, const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        declarations += "  " + c.name + ": BYTE;\r\n";
    const std::string source = "PROGRAM P;\r\n" + declarations + "  KEEPSTORES: REAL;\r\nBEGIN\r\n" + body +
                               "  KEEPSTORES := 0.0\r\nEND.\r\n";
    const RunOutcome run = CompileAndDump(source);
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    ASSERT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.diagnostics.find("not assembled"), std::string::npos) << run.diagnostics;
    const auto values = DumpedValues(run.diagnostics);
    for (const Case& c : cases) {
        const auto at = values.find(c.name);
        ASSERT_NE(at, values.end()) << c.name;
        EXPECT_EQ(at->second, std::to_string(c.expected)) << c.name;
    }
}

void ExpectProgram(const std::vector<TypePair>& pairs)
{
    SKIP_WITHOUT_H8RUN();
    std::string declarations = "VAR\r\n";
    std::string body;
    std::vector<Case> cases;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const TypePair& pair = pairs[p];
        const std::string a = "A" + std::to_string(p);
        const std::string b = "B" + std::to_string(p);
        declarations += "  " + a + ": " + pair.left + "; " + b + ": " + pair.right + ";\r\n";
        const bool sameType = std::string(pair.left) == pair.right;
        for (std::size_t i = 0; i < pair.leftValues.size(); ++i) {
            for (std::size_t j = 0; j < pair.rightValues.size(); ++j) {
                const std::int64_t x = pair.leftValues[i];
                const std::int64_t y = pair.rightValues[j];
                const int expected = Mask(x, y, pair.order);
                const std::string suffix = std::to_string(p) + "_" + std::to_string(i) + "_" + std::to_string(j);
                body += "  " + a + " := " + Literal(pair.left, x) + "; " + b + " := " + Literal(pair.right, y) +
                        ";\r\n";
                cases.push_back({"V" + suffix, expected});
                body += MaskStatements(cases.back().name, a, b);
                if (sameType) {
                    cases.push_back({"C" + suffix, expected});
                    body += MaskStatements(cases.back().name, a, Literal(pair.right, y));
                    cases.push_back({"K" + suffix, expected});
                    body += MaskStatements(cases.back().name, Literal(pair.left, x), b);
                }
            }
        }
    }
    RunMaskProgram(declarations, body, cases);
}

// One test case for each pair, and one program for each left value: the
// time of a compilation grows faster than the length of the program.
class RelationTableRun : public ::testing::TestWithParam<TypePair> {};

TEST_P(RelationTableRun, EveryRelationOfEveryPairOfValues)
{
    for (const std::int64_t left : GetParam().leftValues) {
        SCOPED_TRACE("left value " + std::to_string(left));
        TypePair pair = GetParam();
        pair.leftValues = {left};
        ExpectProgram({pair});
    }
}

std::string PairName(const ::testing::TestParamInfo<TypePair>& info)
{
    return std::string(info.param.left) + "_" + info.param.right;
}

INSTANTIATE_TEST_SUITE_P(EqualTypes, RelationTableRun,
                         ::testing::Values(TypePair{"INTEGER", "INTEGER", IntegerValues, IntegerValues},
                                           TypePair{"BYTE", "BYTE", ByteValues, ByteValues},
                                           TypePair{"WORD", "WORD", WordValues, WordValues},
                                           TypePair{"CHAR", "CHAR", CharValues, CharValues},
                                           TypePair{"BOOLEAN", "BOOLEAN", BooleanValues, BooleanValues},
                                           TypePair{"LONGINT", "LONGINT", LongValues, LongValues}),
                         PairName);

INSTANTIATE_TEST_SUITE_P(
    MixedTypes, RelationTableRun,
    ::testing::Values(TypePair{"INTEGER", "BYTE", IntegerValues, ByteValues},
                      TypePair{"BYTE", "INTEGER", ByteValues, IntegerValues},
                      TypePair{"BYTE", "WORD", ByteValues, WordValues},
                      TypePair{"INTEGER", "LONGINT", IntegerValues, LongValues},
                      TypePair{"BYTE", "LONGINT", ByteValues, LongValues},
                      // A WORD and an INTEGER are compared as unsigned words.
                      TypePair{"WORD", "INTEGER", WordValues, IntegerValues, Order::Word},
                      TypePair{"INTEGER", "WORD", IntegerValues, WordValues, Order::Word},
                      // A WORD against a LONGINT: signed at 32 bits.
                      TypePair{"WORD", "LONGINT", WordValues, LongValues},
                      TypePair{"LONGINT", "WORD", LongValues, WordValues}),
    PairName);

// An operand against constants beyond its type's values (33333 or
// 100000 DIV 3 against an INTEGER, -1 against a WORD) and at its bounds, on
// either side: each relation holds as it does for the numbers themselves.
struct ConstantOperand {
    const char* text;
    std::int64_t value;
};

struct BeyondRangeTable {
    const char* name;
    const char* type;
    Values values;
    // Expressions of the variable A with the amount they add to it.
    std::vector<std::pair<const char*, int>> expressions;
    std::vector<ConstantOperand> constants;
};

const std::vector<ConstantOperand> BeyondInteger = {
    {"33333", 33333},   {"(100000 DIV 3)", 33333}, {"32768", 32768},   {"65535", 65535},
    {"-32769", -32769}, {"100000", 100000},        {"-100000", -100000}, {"32767", 32767},
    {"-32768", -32768}};
const std::vector<ConstantOperand> BeyondWord = {{"-1", -1},         {"-32768", -32768}, {"65536", 65536},
                                                 {"-100000", -100000}, {"33333", 33333},   {"65535", 65535},
                                                 {"0", 0}};

// One program for each value of A: the time of a compilation grows faster
// than the length of the program.
void ExpectBeyondRangeTable(const BeyondRangeTable& table)
{
    SKIP_WITHOUT_H8RUN();
    const std::string declarations = std::string("TYPE TS = 2..11;\r\nVAR\r\n  A: ") + table.type + ";\r\n";
    for (std::size_t i = 0; i < table.values.size(); ++i) {
        SCOPED_TRACE("A = " + std::to_string(table.values[i]));
        std::string body = "  A := " + std::to_string(table.values[i]) + ";\r\n";
        std::vector<Case> cases;
        for (std::size_t e = 0; e < table.expressions.size(); ++e) {
            const auto& [expression, added] = table.expressions[e];
            const std::int64_t x = table.values[i] + added;
            for (std::size_t k = 0; k < table.constants.size(); ++k) {
                const ConstantOperand& c = table.constants[k];
                const std::string suffix = std::to_string(i) + "_" + std::to_string(e) + "_" + std::to_string(k);
                cases.push_back({"L" + suffix, Mask(x, c.value, Order::Value)});
                body += MaskStatements(cases.back().name, expression, c.text);
                cases.push_back({"R" + suffix, Mask(c.value, x, Order::Value)});
                body += MaskStatements(cases.back().name, c.text, expression);
            }
        }
        RunMaskProgram(declarations, body, cases);
    }
}

class BeyondRangeRun : public ::testing::TestWithParam<BeyondRangeTable> {};

TEST_P(BeyondRangeRun, ConstantsBeyondTheOperandsValues)
{
    ExpectBeyondRangeTable(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Operands, BeyondRangeRun,
    ::testing::Values(
        BeyondRangeTable{"Integer", "INTEGER", {-32768, -1, 0, 32766},
                         {{"A", 0}, {"SUCC(A)", 1}, {"A + 1", 1}}, BeyondInteger},
        BeyondRangeTable{"Subrange", "TS", {2, 11}, {{"A", 0}, {"SUCC(A)", 1}}, BeyondInteger},
        BeyondRangeTable{"Byte", "BYTE", {0, 255}, {{"A", 0}}, BeyondInteger},
        BeyondRangeTable{"Word", "WORD", {0, 1, 65535}, {{"A", 0}}, BeyondWord}),
    [](const ::testing::TestParamInfo<BeyondRangeTable>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Each IF sets its flag variable to 1 when it took the THEN branch.
TEST(ComparisonFormsRun, BitTestsInTestsRealsAndStrings)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR B: BYTE; W: WORD; L: LONGINT; I: INTEGER; C: CHAR; X, Y: REAL; S, T: STRING[10];\r\n"
        "F1, F2, F3, F4, F5, F6, F7, F8, F9, G1, G2, G3, G4, G5, G6, G7, H1, H2, H3, H4, H5, H6, H7, H8,\r\n"
        "H9, H10: BYTE;",
        "B := 8; W := 512; L := 65544;\r\n"
        "IF (B AND 8) <> 0 THEN F1 := 1; IF (B AND 4) <> 0 THEN F2 := 1; IF (W AND 512) <> 0 THEN F3 := 1;\r\n"
        "IF (W AND 2) = 0 THEN F4 := 1; IF (L AND 8) <> 0 THEN F5 := 1; IF (L AND $10000) <> 0 THEN F6 := 1;\r\n"
        "IF (L AND $800) <> 0 THEN F7 := 1; IF (L AND $1000000) = 0 THEN F8 := 1;\r\n"
        "IF (W AND 256) <> 0 THEN F9 := 1;\r\n"
        "C := 'Q'; I := 200;\r\n"
        "IF C IN ['A'..'Z'] THEN G1 := 1; IF C IN ['a'..'z', '0'] THEN G2 := 1;\r\n"
        "IF I IN [1..10, 200] THEN G3 := 1; IF NOT (I IN [199, 201]) THEN G4 := 1;\r\n"
        "B := 0; IF B IN [0..3] THEN G5 := 1; IF 5 IN [1..7] THEN G6 := 1; I := -1;\r\n"
        "IF I IN [0..255] THEN G7 := 1;\r\n"
        "X := 2.5; Y := -1.0;\r\n"
        "IF X >= Y THEN H1 := 1; IF X < Y THEN H2 := 1; IF X = 2.5 THEN H3 := 1;\r\n"
        "S := ''; T := 'ABC'; IF S = '' THEN H4 := 1; IF T = '' THEN H5 := 1;\r\n"
        "IF S < T THEN H6 := 1; IF T = 'ABC' THEN H7 := 1; S := 'A'; C := 'A';\r\n"
        "IF C = S THEN H8 := 1; IF S <> 'A' THEN H9 := 1; IF 'B' = S THEN H10 := 1",
        {{"F1", "1"}, {"F2", "0"}, {"F3", "1"}, {"F4", "1"}, {"F5", "1"}, {"F6", "1"}, {"F7", "0"},
         {"F8", "1"}, {"F9", "0"}, {"G1", "1"}, {"G2", "0"}, {"G3", "1"}, {"G4", "1"}, {"G5", "1"},
         {"G6", "1"}, {"G7", "0"}, {"H1", "1"}, {"H2", "0"}, {"H3", "1"}, {"H4", "1"}, {"H5", "0"},
         {"H6", "1"}, {"H7", "1"}, {"H8", "1"}, {"H9", "0"}, {"H10", "0"}});
}

// A CHAR against a string that is not a variable: a constant, a
// concatenation, a string function; and a CHAR operand that calls.  The
// empty-string test of values left on the stack.
TEST(ComparisonFormsRun, CharAgainstStringValues)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR C: CHAR; S, T: STRING[10]; J1, J2, J3, J4, J5, J6, J7, J8, J9: BYTE;",
                        "C := 'A'; S := 'A'; T := 'b';\r\n"
                        "IF C = 'AB' THEN J1 := 1; IF C <> 'AB' THEN J2 := 1; IF C = S + T THEN J3 := 1;\r\n"
                        "IF C = COPY(T, 1, 1) THEN J4 := 1; IF UPCASE(C) = S THEN J5 := 1;\r\n"
                        "IF UPCASE(T[1]) = COPY('XB', 2, 1) THEN J6 := 1;\r\n"
                        "IF S + T = '' THEN J7 := 1; IF COPY(T, 2, 1) = '' THEN J8 := 1; J9 := 1;\r\n"
                        "IF S + T <> '' THEN J9 := J9 + 1",
                        {{"J1", "0"}, {"J2", "1"}, {"J3", "0"}, {"J4", "0"}, {"J5", "1"}, {"J6", "1"},
                         {"J7", "0"}, {"J8", "1"}, {"J9", "2"}});
}

// Both operands call: the left is saved over the right's call at the
// width of the comparison; BOOLEAN leaves and ODD as conditions.
TEST(ComparisonFormsRun, SavedOperandsAndBooleanLeaves)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR I, K: INTEGER; L, M: LONGINT; BV, BF: BOOLEAN; E1, E2, E3, E4, E5, E6, E7, E8: BYTE;",
                        "I := -100; K := 7; L := 100000; M := 3;\r\n"
                        "IF (I DIV K) < (L DIV M) THEN E1 := 1; IF (I DIV K) > (L DIV M) THEN E2 := 1;\r\n"
                        "L := -100000; IF (I DIV K) > (L DIV M) THEN E3 := 1;\r\n"
                        "BV := TRUE; BF := FALSE; IF BV THEN E4 := 1; IF BF THEN E5 := 1;\r\n"
                        "IF NOT BF THEN E6 := 1; I := 3; IF ODD(I) THEN E7 := 1; IF NOT ODD(I) THEN E8 := 1",
                        {{"E1", "1"}, {"E2", "0"}, {"E3", "1"}, {"E4", "1"}, {"E5", "0"}, {"E6", "1"},
                         {"E7", "1"}, {"E8", "0"}});
}

// A BYTE constant negated by the folder (-(12), 12 * -1, -SUCC(11)) is the
// INTEGER -12, which a BYTE compares above, as against -12 written so; it
// is not the byte 244.
TEST(ComparisonFormsRun, NegatedByteConstantsAgainstBytes)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR B: BYTE; W: WORD; N1, N2, N3, N4, N5, N6, N7, N8, N9, N10: BYTE;",
                        "B := 2; W := 2;\r\n"
                        "IF -(12) < B THEN N1 := 1; IF (12 * (-1)) < B THEN N2 := 1; IF ((-1) * 12) < B THEN N3 := 1;\r\n"
                        "IF (12 DIV (-1)) < B THEN N4 := 1; IF -(SUCC(11)) < B THEN N5 := 1;\r\n"
                        "IF -(LENGTH('abc')) < B THEN N6 := 1; IF -(12 * 1) < B THEN N7 := 1;\r\n"
                        "IF B > (12 * (-1)) THEN N8 := 1; IF B = -(254) THEN N9 := 1;\r\n"
                        "IF ((12 * (-1)) < (255 SHR ((W AND 32767) AND 7))) THEN N10 := 1",
                        {{"N1", "1"}, {"N2", "1"}, {"N3", "1"}, {"N4", "1"}, {"N5", "1"}, {"N6", "1"},
                         {"N7", "1"}, {"N8", "1"}, {"N9", "0"}, {"N10", "1"}});
}

// BYTE constants that SUCC, PRED or a negation take out of 0..255 lie below
// or above every byte; a NOT keeps its low byte (SUCC(NOT 6) is 250).  Each
// relation is run against B = 0 and B = 250.
TEST(ComparisonFormsRun, ByteConstantsSteppedOutOfTheBytes)
{
    SKIP_WITHOUT_H8RUN();
    const struct {
        const char* relation;
        const char* at0;
        const char* at250;
    } rows[] = {
        {"B > PRED(0)", "1", "1"},        {"PRED(0) < B", "1", "1"},    {"B < SUCC(255)", "1", "1"},
        {"SUCC(255) > B", "1", "1"},      {"B <> PRED(0)", "1", "1"},   {"B = SUCC(255)", "0", "0"},
        {"B <= PRED(0)", "0", "0"},       {"PRED(0) >= B", "0", "0"},   {"B >= SUCC(255)", "0", "0"},
        {"B >= (3 * (-1))", "1", "1"},    {"B = PRED(1)", "1", "0"},    {"B < SUCC(254)", "1", "1"},
        {"B >= SUCC(249)", "0", "1"},     {"B = SUCC(NOT 6)", "0", "1"},
    };
    std::string tests;
    for (const auto& row : rows)
        tests += "IF " + std::string(row.relation) + " THEN WRITE('1') ELSE WRITE('0');\r\n";
    for (const bool at0 : {true, false}) {
        std::string expected;
        for (const auto& row : rows)
            expected += at0 ? row.at0 : row.at250;
        const std::string source = "PROGRAM P;\r\nVAR B: BYTE;\r\nBEGIN\r\nB := " + std::string(at0 ? "0" : "250") +
                                   ";\r\n" + tests + "WRITELN\r\nEND.\r\n";
        const RunOutcome run = CompileAndRun(source);
        ASSERT_TRUE(run.ran) << run.compile.asmText;
        EXPECT_EQ(run.status, 0) << run.diagnostics;
        EXPECT_EQ(run.output, expected + "\r\n") << (at0 ? "B = 0" : "B = 250");
    }
}

// One type's values as literals with the keys they order by; every pair of
// them compared from variables and against the literal on the right.
template <typename Key>
void ExpectKeyTable(const char* type, const std::vector<std::pair<std::string, Key>>& values)
{
    SKIP_WITHOUT_H8RUN();
    std::string declarations = std::string("VAR A, B: ") + type + ";";
    std::string body;
    std::vector<Case> cases;
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = 0; j < values.size(); ++j) {
            const std::string suffix = std::to_string(i) + "_" + std::to_string(j);
            const int expected = KeyMask(values[i].second, values[j].second);
            body += "  A := " + values[i].first + "; B := " + values[j].first + ";\r\n";
            cases.push_back({"V" + suffix, expected});
            body += MaskStatements(cases.back().name, "A", "B");
            cases.push_back({"C" + suffix, expected});
            body += MaskStatements(cases.back().name, "A", values[j].first);
        }
    }
    RunMaskProgram(declarations + "\r\n", body, cases);
}

TEST(KeyTableRun, Reals)
{
    ExpectKeyTable<double>("REAL", {{"-2.5", -2.5}, {"-1.0", -1.0}, {"0.0", 0.0}, {"0.5", 0.5}, {"1000.0", 1000.0}});
}

TEST(KeyTableRun, Strings)
{
    // A literal of one character is a CHAR, which orders against no string.
    ExpectKeyTable<std::string>("STRING[10]", {{"''", ""}, {"'AA'", "AA"}, {"'AAB'", "AAB"}, {"'AB'", "AB"},
                                               {"'\xA1Z'", "\xA1Z"}});
}

// A string of 128 characters or more is longer than the empty string.
TEST(ComparisonFormsRun, LongStringAgainstTheEmptyString)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR S: STRING[200]; I: INTEGER; N1, N2, N3, N4: BYTE;",
                        "S := ''; FOR I := 1 TO 150 DO S := S + 'A';\r\n"
                        "IF S > '' THEN N1 := 1; IF S <= '' THEN N2 := 1; IF '' < S THEN N3 := 1;\r\n"
                        "IF NOT (S > '') THEN N4 := 1",
                        {{"N1", "1"}, {"N2", "0"}, {"N3", "1"}, {"N4", "0"}});
}

// CHR counts as a call, so both operands of these relations do: the left
// one's save goes when the right one's code calls nothing, and the left
// value must still be in its register after the BOOLEAN value on the right.
TEST(ComparisonFormsRun, BooleanValueBesideAnOperandThatOnlySeemsToCall)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR X: INTEGER; B: BYTE; N1, N2, N3, N4: BYTE;",
                        "X := 4; B := 3;\r\n"
                        "IF ODD(X) = (ORD(CHR(B)) <> X) THEN N1 := 1 ELSE N1 := 2;\r\n"
                        "IF ODD(X) XOR (ORD(CHR(B)) <> X) THEN N2 := 1 ELSE N2 := 2;\r\n"
                        "IF ODD(X) <> (ORD(CHR(B)) <> X) THEN N3 := 1 ELSE N3 := 2;\r\n"
                        "X := 5; IF ODD(X) = (ORD(CHR(B + 32)) <> X) THEN N4 := 1 ELSE N4 := 2",
                        {{"N1", "2"}, {"N2", "1"}, {"N3", "1"}, {"N4", "1"}});
}

} // namespace
