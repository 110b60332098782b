// Jump-table entries retargeted once label numbers pass four characters:
// a CASE behind enough IF statements that its arm labels run past $999 or
// $9999, whose arms share their code in groups, run on the simulated H8/300H.

#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>

#include "run_helper.h"

namespace {

// Each IF takes label numbers; one whose condition is FALSE writes no
// line, so the numbers run up without a long buffer.  The CASE's arms, the
// one after them and the table's entries then carry long labels.
std::string ManyLabelsThenCase(int ifs, int arms)
{
    std::string body = "T := 0;\r\n";
    for (int i = 0; i < ifs; ++i)
        body += "IF FALSE THEN N := " + std::to_string(i) + ";\r\n";
    body += "FOR K := -1 TO " + std::to_string(arms) + " DO BEGIN CASE K OF\r\n";
    for (int k = 0; k < arms; ++k)
        body += (k == 0 ? "" : ";\r\n") + std::to_string(k) + ": T := T + " + std::to_string(k % 3 + 1);
    body += "\r\nELSE T := T + 100 END END";
    return body;
}

// The length of every "$n" entry of the jump table's "dl" lines, 0 when
// they differ or there is none.
std::size_t TableEntryLength(const std::string& asmText)
{
    std::istringstream lines(asmText);
    std::size_t length = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t dl = line.find("\tdl\t$");
        if (dl == std::string::npos)
            continue;
        std::istringstream entries(line.substr(dl + 4));
        for (std::string entry; std::getline(entries, entry, ',');) {
            entry.erase(entry.find_last_not_of(" \r") + 1);
            entry.erase(0, entry.find_first_not_of(' '));
            if (length != 0 && entry.size() != length)
                return 0;
            length = entry.size();
        }
    }
    return length;
}

struct LongLabelCase {
    const char* name;
    int ifs;
    std::size_t entryLength;   // "$5601" or "$11001"
    friend void PrintTo(const LongLabelCase& c, std::ostream* os) { *os << c.name; }
};

class TableEntriesRun : public ::testing::TestWithParam<LongLabelCase> {};

// The arms add 1, 2, 3, 1, 2, 3 ... (arms of equal code end in one shared
// tail) and the two selectors outside the labels add 100 each.
TEST_P(TableEntriesRun, ACaseWithLongLabelsJumpsToEachArm)
{
    SKIP_WITHOUT_H8RUN();
    constexpr int arms = 300;
    int expected = 200;
    for (int k = 0; k < arms; ++k)
        expected += k % 3 + 1;
    const std::string source = "PROGRAM P;\r\nVAR K, T, N: INTEGER;\r\nVAR KEEPSTORES: REAL;\r\nBEGIN\r\n" +
                               ManyLabelsThenCase(GetParam().ifs, arms) + ";\r\nKEEPSTORES := 0.0\r\nEND.\r\n";
    const RunOutcome run = CompileAndDump(source);
    ExpectDumpedValues(run, {{"T", std::to_string(expected).c_str()}});
    EXPECT_EQ(TableEntryLength(run.compile.asmText), GetParam().entryLength) << run.compile.asmText;
}

INSTANTIATE_TEST_SUITE_P(Labels, TableEntriesRun,
                         ::testing::Values(LongLabelCase{"FiveCharacters", 1300, 5},
                                           LongLabelCase{"SixCharacters", 2600, 6}),
                         [](const ::testing::TestParamInfo<LongLabelCase>& info) { return std::string(info.param.name); });

} // namespace
