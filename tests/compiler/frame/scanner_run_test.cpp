// Source lines longer than a short string runs on the simulated H8/300H:
// every character of the line is compiled, whatever its column.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

TEST(ScannerRun, LongLinesAreCompiledWhole)
{
    SKIP_WITHOUT_H8RUN();
    // The comment closes after column 255, the statement after it must run;
    // the second line's last assignment stands beyond column 300.
    const std::string comment = "{" + std::string(290, '-') + "}";
    ExpectProgramValues("VAR A, B, C: INTEGER;",
                        "A := 1; " + comment + " A := 2;\r\n"
                        "B := 3;" + std::string(300, ' ') + "B := B + 4; C := 5 " + comment + ";",
                        {{"A", "2"}, {"B", "7"}, {"C", "5"}});
}

}  // namespace
