// Jump-table entries retargeted once label numbers pass four characters:
// a CASE behind enough IF statements that its arm labels run past $9999,
// whose arms share their code in groups, run on the simulated H8/300H.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

// Each IF takes two label numbers; the CASE's arms, the one after them
// and the table's entries then carry labels of five and six characters.
std::string ManyLabelsThenCase(int ifs, int arms)
{
    std::string body = "T := 0;\r\n";
    for (int i = 0; i < ifs; ++i)
        body += "IF K = " + std::to_string(i) + " THEN N := 1;\r\n";
    body += "FOR K := -1 TO " + std::to_string(arms) + " DO BEGIN CASE K OF\r\n";
    for (int k = 0; k < arms; ++k)
        body += (k == 0 ? "" : ";\r\n") + std::to_string(k) + ": T := T + " + std::to_string(k % 3 + 1);
    body += "\r\nELSE T := T + 100 END END";
    return body;
}

// The arms add 1, 2, 3, 1, 2, 3 ... (arms of equal code end in one shared
// tail) and the two selectors outside the labels add 100 each.
TEST(TableEntriesRun, ACaseWithLongLabelsJumpsToEachArm)
{
    SKIP_WITHOUT_H8RUN();
    constexpr int arms = 300;
    int expected = 200;
    for (int k = 0; k < arms; ++k)
        expected += k % 3 + 1;
    ExpectProgramValues("VAR K, T, N: INTEGER;", ManyLabelsThenCase(5200, arms),
                        {{"T", std::to_string(expected).c_str()}});
}

} // namespace
