// CASE statements run on the simulated H8/300H: for every table of labels
// each selector value must reach its arm (or none), through compare chains
// and jump tables alike, on every selector type.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

// Arms "k: R := k" for every label of the list, one arm per label.
std::string SingleArms(long first, long last)
{
    // Numbers the arms from 1 at first, so R takes v - first + 1: SingleArms(120, 140) gives "128:
    // R := 9". The lowest LONGINT label is written as the expression -2147483647 - 1, the way the
    // selector values below also write it.
    std::string arms;
    for (long v = first; v <= last; ++v)
        arms += (arms.empty() ? "" : "; ") + (v == -2147483647L - 1 ? "-2147483647 - 1" : std::to_string(v)) +
                ": R := " + std::to_string(v - first + 1);
    return arms;
}

// One CASE to try: a label for the failure message, the selector's type, the arm list, and each
// selector value paired with the value the result variable must hold afterwards ("0" when no arm
// runs).
struct CaseRow {
    const char* what;
    const char* selectorType;
    std::string arms;           // the name R stands for the row's result variable
    std::vector<std::pair<std::string, std::string>> selectorToArm;     // value, then R afterwards
};

// Replaces every R that stands alone (no letter or digit on either side) with the result name, so
// "R := R + 1" becomes "ARM3 := ARM3 + 1" while REPEAT, RED and CHR stay whole. Each "; " then
// becomes ";\r\n", and the search resumes past the inserted three characters.
std::string WithResult(std::string text, const std::string& result)
{
    const auto isNamePart = [&](std::size_t i) { return i < text.size() && std::isalnum((unsigned char)text[i]); };
    for (std::size_t at = text.find('R'); at != std::string::npos; at = text.find('R', at + 1))
        if ((at == 0 || !isNamePart(at - 1)) && !isNamePart(at + 1))
            text.replace(at, 1, result);
    // One arm a line: source lines are at most 255 characters.
    for (std::size_t at = text.find("; "); at != std::string::npos; at = text.find("; ", at))
        text.replace(at, 2, ";\r\n"), at += 3;
    return text;
}

// One program with a CASE statement per row and selector value; each
// result variable must end with the arm's number (0: no arm taken).
void ExpectArmsTaken(const std::vector<CaseRow>& rows)
{
    // COLOR and SMALL serve as selector types in the rows; Q is a scratch variable for the arms,
    // and S2 is the selector of the nested CASE, set to 1 before any CASE runs.
    std::string declarations = "TYPE COLOR = (RED, GREEN, BLUE); SMALL = 1..10;\r\nVAR Q, S2: INTEGER;";
    std::string body = "S2 := 1;\r\n";
    struct Expect {
        std::string name, value, what;
    };
    std::vector<Expect> expected;
    // n numbers every selector value across all rows, so each gets its own SELn and ARMn and its
    // own CASE statement; ARMn is cleared first, so a value that reaches no arm leaves 0.
    int n = 0;
    for (const CaseRow& row : rows) {
        for (const auto& [selector, arm] : row.selectorToArm) {
            const std::string s = "SEL" + std::to_string(n), r = "ARM" + std::to_string(n);
            declarations += "\r\n  " + s + ": " + row.selectorType + "; " + r + ": INTEGER;";
            body += r + " := 0; " + s + " := " + selector + ";\r\nCASE " + s + " OF " + WithResult(row.arms, r) +
                    " END;\r\n";
            expected.push_back({r, arm, std::string(row.what) + ", selector " + selector});
            ++n;
        }
    }
    SKIP_WITHOUT_H8RUN();
    // The last statement stores to KEEPSTORES, so none of the checked ARMn stores is the final
    // store before the exit, which the optimizer drops as dead.
    const RunOutcome run = CompileAndDump("PROGRAM P;\r\n" + declarations + "\r\nVAR KEEPSTORES: REAL;\r\nBEGIN\r\n" +
                                          body + "KEEPSTORES := 0.0\r\nEND.\r\n");
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    ASSERT_EQ(run.status, 0) << run.diagnostics << run.compile.asmText;
    // A run whose diagnostics report "not assembled" fails here, even when its exit status was 0.
    EXPECT_EQ(run.diagnostics.find("not assembled"), std::string::npos) << run.diagnostics;
    const auto values = DumpedValues(run.diagnostics);
    // Each result must appear among the dumped values before it is compared; the message names the
    // row and the selector value.
    for (const Expect& e : expected) {
        const auto at = values.find(e.name);
        ASSERT_NE(at, values.end()) << e.name << "\n" << run.diagnostics;
        EXPECT_EQ(at->second, e.value) << e.what;
    }
}

TEST(CaseRun, EverySelectorReachesItsArm)
{
    // The rows reach each selector type's bounds: LONGINT tables ending at MaxLongInt and starting
    // at MinLongInt, WORD labels on both sides of 32768, BYTE up to 255. Values below, between and
    // above the labels take ELSE or no arm. In "WORD table across 32768", SingleArms(32760, 32780)
    // sends 32767 to arm 8 and 32768 to arm 9.
    ExpectArmsTaken({
        {"chain of three values", "INTEGER", "1: R := 1; 2: R := 2; 3: R := 3",
         {{"1", "1"}, {"3", "3"}, {"4", "0"}, {"0", "0"}, {"-1", "0"}}},
        {"one range", "INTEGER", "1..100: R := 1", {{"1", "1"}, {"100", "1"}, {"101", "0"}, {"0", "0"}, {"-5", "0"}}},
        {"ranges and values with ELSE", "INTEGER", "-10..-1: R := 1; 0: R := 2; 1..5, 9: R := 3 ELSE R := 4",
         {{"-11", "4"}, {"-10", "1"}, {"0", "2"}, {"5", "3"}, {"6", "4"}, {"9", "3"}, {"32767", "4"}}},
        {"odd values: a chain", "INTEGER",
         "1: R := 1; 3: R := 3; 5: R := 5; 7: R := 7; 9: R := 9; 11: R := 11; 13: R := 13; 15: R := 15; "
         "17: R := 17; 19: R := 19; 21: R := 21; 23: R := 23; 25: R := 25; 27: R := 27; 29: R := 29; "
         "31: R := 31; 33: R := 33; 35: R := 35; 37: R := 37; 39: R := 39; 41: R := 41",
         {{"1", "1"}, {"2", "0"}, {"41", "41"}, {"43", "0"}}},
        {"fifty values: a jump table", "INTEGER", SingleArms(1, 50),
         {{"1", "1"}, {"25", "25"}, {"50", "50"}, {"51", "0"}, {"0", "0"}, {"-1", "0"}, {"-32768", "0"}, {"32767", "0"}}},
        {"a table with a gap and ELSE", "INTEGER",
         "1: R := 1; 2: R := 2; 3: R := 3; 4: R := 4; 6: R := 6; 7: R := 7; 8: R := 8; 9: R := 9; 10: R := 10 "
         "ELSE R := 99",
         {{"5", "99"}, {"4", "4"}, {"6", "6"}, {"10", "10"}, {"11", "99"}, {"0", "99"}}},
        {"merged labels of one arm", "INTEGER", "1, 2: R := 1; 5: R := 2; 3: R := 1",
         {{"3", "1"}, {"4", "0"}, {"5", "2"}}},
        {"BYTE from 0", "BYTE", "0..9: R := 1; 200: R := 2; 250..255: R := 3",
         {{"0", "1"}, {"9", "1"}, {"10", "0"}, {"200", "2"}, {"249", "0"}, {"255", "3"}}},
        {"BYTE table", "BYTE", SingleArms(120, 140), {{"119", "0"}, {"120", "1"}, {"128", "9"}, {"140", "21"}, {"255", "0"}}},
        {"CHAR ranges", "CHAR", "'A'..'Z': R := 1; '0'..'9': R := 2; 'a': R := 3 ELSE R := 4",
         {{"'A'", "1"}, {"'Z'", "1"}, {"'5'", "2"}, {"'a'", "3"}, {"'b'", "4"}, {"CHR(200)", "4"}}},
        {"WORD labels above 32767", "WORD", "40000..50000: R := 1; 1..10: R := 2; 65535: R := 3",
         {{"45000", "1"}, {"40000", "1"}, {"50000", "1"}, {"50001", "0"}, {"60000", "0"}, {"5", "2"}, {"32768", "0"},
          {"65535", "3"}, {"0", "0"}}},
        {"WORD table across 32768", "WORD", SingleArms(32760, 32780),
         {{"32759", "0"}, {"32767", "8"}, {"32768", "9"}, {"32780", "21"}, {"65535", "0"}, {"0", "0"}}},
        {"subrange", "SMALL", "1..3: R := 1; 10: R := 2", {{"1", "1"}, {"3", "1"}, {"4", "0"}, {"10", "2"}}},
        {"WORD below 32768", "WORD", "1..10: R := 1; 100: R := 2", {{"40000", "0"}, {"10", "1"}, {"100", "2"}}},
        {"LONGINT at both ends", "LONGINT", "-2147483647 - 1: R := 1; 2147483647: R := 2",
         {{"-2147483647 - 1", "1"}, {"2147483647", "2"}, {"0", "0"}, {"-2147483647", "0"}}},
        {"LONGINT far apart", "LONGINT", "0: R := 1; 600000000: R := 2", {{"0", "1"}, {"600000000", "2"}, {"1", "0"}}},
        {"a table ending at MaxLongInt", "LONGINT", SingleArms(2147483637L, 2147483647L),
         {{"2147483647", "11"}, {"2147483637", "1"}, {"2147483636", "0"}, {"-2147483647 - 1", "0"}, {"0", "0"}}},
        {"a table starting at MinLongInt", "LONGINT", SingleArms(-2147483647L - 1, -2147483638L),
         {{"-2147483647 - 1", "1"}, {"-2147483638", "11"}, {"-2147483637", "0"}, {"2147483647", "0"}, {"0", "0"}}},
        {"enumeration", "COLOR", "RED: R := 1; GREEN, BLUE: R := 2", {{"RED", "1"}, {"BLUE", "2"}, {"GREEN", "2"}}},
        {"BOOLEAN", "BOOLEAN", "FALSE: R := 1; TRUE: R := 2", {{"FALSE", "1"}, {"TRUE", "2"}}},
        {"arms that begin alike, with ELSE", "INTEGER",
         "1: BEGIN Q := 7; R := 1 END; 2: BEGIN Q := 7; R := 2 END ELSE BEGIN Q := 7; R := 3 END",
         {{"1", "1"}, {"2", "2"}, {"3", "3"}}},
        {"arms that are loops, with ELSE", "INTEGER",
         "1: REPEAT R := R + 1 UNTIL R > 5; 2: REPEAT R := R + 1 UNTIL R > 6 ELSE REPEAT R := R + 1 UNTIL R > 7",
         {{"1", "6"}, {"2", "7"}, {"3", "8"}}},
        {"arms that begin alike before a loop, with ELSE", "INTEGER",
         "1: BEGIN Q := 0; REPEAT Q := Q + 1 UNTIL Q > 5; R := Q END; "
         "2: BEGIN Q := 0; REPEAT Q := Q + 1 UNTIL Q > 6; R := Q END "
         "ELSE BEGIN Q := 0; REPEAT Q := Q + 1 UNTIL Q > 7; R := Q END",
         {{"1", "6"}, {"2", "7"}, {"3", "8"}}},

        {"nested CASE", "INTEGER", "1: CASE S2 OF 1: R := 11; 2: R := 12 END; 2: R := 2",
         {{"1", "11"}, {"2", "2"}, {"3", "0"}}},
    });
}

// The arms of so long a CASE leave the buffer before the dispatch is
// written: their placeholder lines are written out as they are, and the
// program does not assemble yet.  One program per selector.
struct SelectorCase {
    // One selector value of the thousand-label CASE and the result it must leave, given as source
    // text.
    const char* selector;
    const char* arm;
    friend void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.selector << " takes " << c.arm; }
};

class LongCaseRun : public ::testing::TestWithParam<SelectorCase> {};

// SingleArms(1, 1000) makes arm v set its result to v, so each in-range selector expects its own
// number and 1001 expects 0.
TEST_P(LongCaseRun, AThousandValues)
{
    ExpectArmsTaken({{"a thousand values", "INTEGER", SingleArms(1, 1000), {{GetParam().selector, GetParam().arm}}}});
}

// Each instance is named after its selector value, as Selector777.
INSTANTIATE_TEST_SUITE_P(Selectors, LongCaseRun,
                         ::testing::Values(SelectorCase{"1", "1"}, SelectorCase{"777", "777"},
                                           SelectorCase{"1000", "1000"}, SelectorCase{"1001", "0"}),
                         [](const auto& info) { return std::string("Selector") + info.param.selector; });

} // namespace
