// The value table: every operator over every pair of operand types, each
// case computed twice in one program run on the simulated H8/300H — once
// by the generated code from variables, once by the compiler's folder from
// the same expression written with the operands' values — and both
// compared with the expected value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

// The operand variables every case may use, with their types and values.
struct Operand {
    // The name is matched whole in an expression, so a name that is a prefix of another name
    // cannot be replaced inside it.
    const char* name;
    const char* type;
    const char* value;
};

// The same value text is used in two places: ExpectTable assigns it to the variable, and
// FoldedForm writes it into the F form. S1's type "LO..100" resolves only because ExpectTable
// declares CONST LO before the variables.
constexpr Operand Operands[] = {
    {"B1", "BYTE", "200"},     {"B2", "BYTE", "7"},       {"W1", "WORD", "40000"},
    {"W2", "WORD", "3"},       {"I1", "INTEGER", "-7"},   {"I2", "INTEGER", "3"},
    {"I3", "INTEGER", "1000"}, {"L1", "LONGINT", "100000"}, {"L2", "LONGINT", "-3"},
    {"L3", "LONGINT", "70000"}, {"N0", "INTEGER", "0"},    {"N2", "BYTE", "2"},
    {"X1", "REAL", "2.5"},     {"X2", "REAL", "-0.75"},   {"S1", "LO..100", "-9"},
};

// Each case becomes two variables of the target type, Vk and Fk, where k is the case's index in
// the table.
struct ValueCase {
    const char* target;      // the result variable's type
    const char* expression;  // over the operand names above
    const char* expected;    // as the dump shows it
};

// The expression with every operand name replaced by its value in parentheses.
std::string FoldedForm(const std::string& expression)
{
    std::string out;
    std::size_t i = 0;
    // The scan tries every operand name at each position. The first name that matches is copied as
    // its value, and the scan skips past it.
    while (i < expression.size()) {
        bool replaced = false;
        for (const Operand& o : Operands) {
            const std::string name = o.name;
            // A match needs a non-alphanumeric character, or the string's edge, on both sides.
            // This leaves keywords such as DIV or NOT intact, and "I1" inside a longer word such
            // as "XI1" is not replaced.
            const bool before = i == 0 || !std::isalnum(static_cast<unsigned char>(expression[i - 1]));
            const std::size_t end = i + name.size();
            // Near the end, compare() sees fewer than name.size() characters, returns nonzero, and
            // so gives no match.
            const bool after = end >= expression.size() || !std::isalnum(static_cast<unsigned char>(expression[end]));
            if (before && after && expression.compare(i, name.size(), name) == 0) {
                // The parentheses keep a negative value apart from the operator in front of it:
                // "I2 - I1" becomes "(3) - (-7)", not "3 - -7".
                out += "(" + std::string(o.value) + ")";
                i = end;
                replaced = true;
                break;
            }
        }
        // An unmatched character is copied unchanged, so spaces, digits and operators pass through
        // as written.
        if (!replaced)
            out += expression[i++];
    }
    return out;
}

// One program for the whole table: Vk from the variables, Fk folded.
void ExpectTable(const std::vector<ValueCase>& cases)
{
    SKIP_WITHOUT_H8RUN();
    // CONST LO = -100 must come first, because S1 and some targets use the subrange LO..100. Every
    // source line ends in CR LF.
    std::string source = "PROGRAM P;\r\nCONST LO = -100;\r\nVAR\r\n";
    for (const Operand& o : Operands)
        source += "  " + std::string(o.name) + ": " + o.type + ";\r\n";
    for (std::size_t k = 0; k < cases.size(); ++k)
        source += "  V" + std::to_string(k) + ", F" + std::to_string(k) + ": " + cases[k].target + ";\r\n";
    // Z is declared only to take the final dead store.
    source += "  Z: INTEGER;\r\nBEGIN\r\n";
    // All operands are assigned before any case, so each Vk is computed from run-time values and
    // not from constants.
    for (const Operand& o : Operands)
        source += "  " + std::string(o.name) + " := " + o.value + ";\r\n";
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // For example, the case {"INTEGER", "B1 + B2"} at index 0 gives "V0 := B1 + B2" and "F0 :=
        // (200) + (7)".
        source += "  V" + std::to_string(k) + " := " + cases[k].expression + ";\r\n";
        source += "  F" + std::to_string(k) + " := " + FoldedForm(cases[k].expression) + ";\r\n";
    }
    // The last store before the exit is dead to the optimizer: it goes to Z.
    source += "  Z := 0\r\nEND.\r\n";
    const RunOutcome run = CompileAndDump(source);
    // The run must have happened before its status means anything. The assembly is shown when
    // either check fails.
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    ASSERT_EQ(run.status, 0) << run.diagnostics << run.compile.asmText;
    // The dumped values are looked up by variable name, and each entry's text is compared as a
    // string with the case's expected text.
    const auto values = DumpedValues(run.diagnostics);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const ValueCase& c = cases[k];
        // Both forms must match the same expected text. The failure message shows the folded text
        // for F, so a folding error can be told apart from a code-generation error.
        for (const char* prefix : {"V", "F"}) {
            const std::string name = prefix + std::to_string(k);
            const auto at = values.find(name);
            // ASSERT stops the test before at->second is read when the name is missing from the
            // dump.
            ASSERT_NE(at, values.end()) << name << "\n" << run.diagnostics;
            EXPECT_EQ(at->second, c.expected)
                << c.target << " := " << (prefix[0] == 'V' ? c.expression : FoldedForm(c.expression))
                << " (" << name << ")";
        }
    }
}

TEST(ValueTableRun, SumsAndDifferences)
{
    // BYTE operands are widened before the sum: "B1 + 60" into INTEGER is 260, not a value wrapped
    // at 256. "W1 + W1" into LONGINT is 80000, not truncated to 16 bits.
    ExpectTable({
        {"INTEGER", "B1 + B2", "207"},   {"INTEGER", "B2 - B1", "-193"},  {"INTEGER", "B1 + I1", "193"},
        {"INTEGER", "I1 - B1", "-207"},  {"INTEGER", "I1 + I2", "-4"},    {"INTEGER", "I1 - I3", "-1007"},
        {"INTEGER", "N2 - 5", "-3"},     {"INTEGER", "B1 + 60", "260"},   {"WORD", "W1 + W2", "40003"},
        {"WORD", "W1 - B1", "39800"},    {"WORD", "W1 + I2", "40003"},    {"LONGINT", "W1 + W1", "80000"},
        {"LONGINT", "L1 + I1", "99993"}, {"LONGINT", "L2 - L1", "-100003"}, {"LONGINT", "B1 + L2", "197"},
        {"LONGINT", "I1 - W1", "-40007"}, {"LONGINT", "L1 - B2", "99993"}, {"BYTE", "B1 + B2", "207"},
        {"BYTE", "B1 - B2", "193"},      {"INTEGER", "-B2", "-7"},        {"INTEGER", "-I1 + B2", "14"},
        {"LONGINT", "-L1", "-100000"},   {"LONGINT", "-(I1 + I2)", "4"},
    });
}

TEST(ValueTableRun, ProductsQuotientsAndRemainders)
{
    // DIV truncates toward zero and MOD takes the sign of the dividend: -7 DIV 3 = -2 and -7 MOD 3
    // = -1. With a constant power of two, -7 DIV 4 = -1 and -7 DIV 2 = -3, where a plain
    // arithmetic shift would give -2 and -4.
    ExpectTable({
        {"INTEGER", "B1 * B2", "1400"},   {"INTEGER", "I1 * I2", "-21"},   {"INTEGER", "I1 * B2", "-49"},
        {"LONGINT", "W1 * W2", "120000"}, {"LONGINT", "W1 * W1", "1600000000"}, {"LONGINT", "L1 * I2", "300000"},
        {"LONGINT", "L1 * L2", "-300000"}, {"LONGINT", "I3 * I3", "1000000"}, {"LONGINT", "I1 * L3", "-490000"},
        {"INTEGER", "I1 DIV I2", "-2"},   {"INTEGER", "I1 MOD I2", "-1"},  {"INTEGER", "B1 DIV B2", "28"},
        {"INTEGER", "B1 MOD B2", "4"},    {"INTEGER", "I1 DIV 4", "-1"},   {"INTEGER", "I1 MOD 4", "-3"},
        {"INTEGER", "I1 DIV 2", "-3"},    {"BYTE", "B1 DIV 4", "50"},      {"BYTE", "B1 MOD 8", "0"},
        {"WORD", "W1 DIV 16", "2500"},    {"WORD", "W1 MOD 7", "2"},       {"WORD", "W1 DIV W2", "13333"},
        {"LONGINT", "L1 DIV I2", "33333"}, {"LONGINT", "L1 MOD I2", "1"},  {"LONGINT", "L1 DIV L2", "-33333"},
        {"LONGINT", "L1 MOD L3", "30000"}, {"LONGINT", "L1 DIV 4", "25000"}, {"LONGINT", "L2 DIV 2", "-1"},
        {"LONGINT", "I1 DIV 4", "-1"},    {"LONGINT", "W1 DIV B2", "5714"},
    });
}

// These tests run once for each parameter that INSTANTIATE_CPU_TABLE supplies. The test bodies do
// not read the parameter.
class ValueTableShiftRun : public CpuTable {};

TEST_P(ValueTableShiftRun, MasksAndShifts)
{
    // Worked values: -7 AND 255 = 249; 200 XOR 255 = 55; 100000 AND 65535 = 34464; 70000 SHR 16 =
    // 1. A shift count of zero, as in I2 SHL N0, leaves 3 unchanged.
    ExpectTable({
        {"INTEGER", "I1 AND 255", "249"}, {"INTEGER", "I1 OR 8", "-7"},    {"INTEGER", "I2 XOR I1", "-6"},
        {"BYTE", "B1 AND B2", "0"},       {"BYTE", "B1 OR B2", "207"},     {"BYTE", "B1 XOR 255", "55"},
        {"WORD", "W1 AND 255", "64"},     {"WORD", "W1 OR B2", "40007"},   {"LONGINT", "L1 AND 65535", "34464"},
        {"LONGINT", "L1 OR I2", "100003"}, {"LONGINT", "L1 XOR L3", "38864"}, {"INTEGER", "NOT I2", "-4"},
        {"LONGINT", "NOT L1", "-100001"}, {"INTEGER", "I2 SHL 4", "48"},   {"INTEGER", "I3 SHR 3", "125"},
        {"INTEGER", "I2 SHL N2", "12"},   {"INTEGER", "I2 SHL N0", "3"},   {"WORD", "W1 SHR 4", "2500"},
        {"WORD", "W1 SHR N2", "10000"},   {"BYTE", "B1 SHR 3", "25"},      {"BYTE", "B2 SHL 2", "28"},
        {"LONGINT", "L1 SHL 3", "800000"}, {"LONGINT", "L1 SHR N2", "25000"}, {"LONGINT", "L3 SHR 16", "1"},
    });
}

// An XOR of INTEGER constants is an INTEGER that the code computes, not a
// folded 7 that a shift inside the AND would take as a BYTE.
TEST_P(ValueTableShiftRun, XorOfConstantsKeepsItsOperandsType)
{
    // Trace: (-2) XOR (-7) = 7; 7 AND 32767 = 7; 7 SHL 7 = 896; 896 AND 32767 = 896.
    ExpectTable({{"INTEGER", "((((-2) XOR (-7)) AND 32767) SHL B2) AND 32767", "896"}});
}

TEST(ValueTableRun, ConversionsToWiderTypes)
{
    // S1 DIV 2 is -9 DIV 2 = -4 (truncated). NOT B2 into LONGINT is -8. S1 + 5 = -4 still fits the
    // target subrange LO..100.
    ExpectTable({
        {"INTEGER", "B1", "200"},        {"WORD", "B1", "200"},         {"LONGINT", "B1", "200"},
        {"LONGINT", "W1", "40000"},      {"LONGINT", "I1", "-7"},       {"INTEGER", "-B1", "-200"},
        {"LONGINT", "-W2", "-3"},        {"LONGINT", "NOT B2", "-8"},  {"INTEGER", "W2 - I3", "-997"},
        {"INTEGER", "S1 * 3", "-27"},    {"LONGINT", "S1 + L1", "99991"}, {"LO..100", "S1 + 5", "-4"},
        {"INTEGER", "S1 DIV 2", "-4"},   {"REAL", "S1", "-9.0"},        {"LO..100", "I2 - 10", "-7"},
    });
}

TEST(ValueTableRun, RealArithmetic)
{
    // REAL results are compared with the dump's text, which for whole numbers ends in ".0". I1 /
    // N2 is a real division, -7 / 2 = -3.5, while I1 DIV 2 is computed as an integer, -3, before
    // it becomes REAL.
    ExpectTable({
        {"REAL", "X1 + X2", "1.75"},     {"REAL", "X1 - X2", "3.25"},   {"REAL", "X1 * X2", "-1.875"},
        {"REAL", "X1 / N2", "1.25"},     {"REAL", "I1 / N2", "-3.5"},   {"REAL", "X1 + I1", "-4.5"},
        {"REAL", "B1 * X1", "500.0"},    {"REAL", "X2 - L1", "-100000.75"}, {"REAL", "W1 / X1", "16000.0"},
        {"REAL", "-X1", "-2.5"},         {"REAL", "-(X1 + X2)", "-1.75"}, {"REAL", "I1", "-7.0"},
        {"REAL", "W1", "40000.0"},       {"REAL", "B1", "200.0"},       {"REAL", "-B2", "-7.0"},
        {"REAL", "L1", "100000.0"},      {"REAL", "B1 + B2", "207.0"},  {"REAL", "I1 DIV 2", "-3.0"},
        {"REAL", "I1 MOD I2", "-1.0"},   {"REAL", "I2 SHL 2", "12.0"},
    });
}

// This registers the ValueTableShiftRun tests for each parameter the macro supplies.
INSTANTIATE_CPU_TABLE(ValueTableShiftRun);

}  // namespace
