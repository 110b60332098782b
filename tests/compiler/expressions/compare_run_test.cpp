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

// The bits of the relations that hold, in the order of Relations.
int Mask(std::int64_t a, std::int64_t b, Order order)
{
    if (order == Order::Word) {
        a &= 0xFFFF;
        b &= 0xFFFF;
    }
    const bool holds[] = {a == b, a != b, a < b, a <= b, a > b, a >= b};
    int mask = 0;
    for (int k = 0; k < 6; ++k)
        mask |= holds[k] ? 1 << k : 0;
    return mask;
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

// One program for each pair: the simulator's time grows faster than the
// length of the program.
void ExpectRelationTable(const std::vector<TypePair>& pairs)
{
    for (const TypePair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.left) + " against " + pair.right);
        ExpectProgram({pair});
    }
}

TEST(RelationTableRun, EqualTypes)
{
    ExpectRelationTable({
        {"INTEGER", "INTEGER", IntegerValues, IntegerValues},
        {"BYTE", "BYTE", ByteValues, ByteValues},
        {"WORD", "WORD", WordValues, WordValues},
        {"CHAR", "CHAR", CharValues, CharValues},
        {"BOOLEAN", "BOOLEAN", BooleanValues, BooleanValues},
    });
}

TEST(RelationTableRun, Longints)
{
    ExpectRelationTable({{"LONGINT", "LONGINT", LongValues, LongValues}});
}

TEST(RelationTableRun, MixedTypes)
{
    ExpectRelationTable({
        {"INTEGER", "BYTE", IntegerValues, ByteValues},
        {"BYTE", "INTEGER", ByteValues, IntegerValues},
        {"BYTE", "WORD", ByteValues, WordValues},
        {"INTEGER", "LONGINT", IntegerValues, LongValues},
        {"BYTE", "LONGINT", ByteValues, LongValues},
        // A WORD and an INTEGER are compared as unsigned words.
        {"WORD", "INTEGER", WordValues, IntegerValues, Order::Word},
        {"INTEGER", "WORD", IntegerValues, WordValues, Order::Word},
        // A WORD against a LONGINT: signed at 32 bits.
        {"WORD", "LONGINT", WordValues, LongValues},
        {"LONGINT", "WORD", LongValues, WordValues},
    });
}

} // namespace
