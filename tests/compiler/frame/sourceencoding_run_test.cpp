// Sources saved as UTF-8 and as Shift-JIS compile to the same program: a
// comment ending in Japanese ends where its closing characters stand, and a
// string constant keeps the source's own bytes.  Run on every CPU.

#include <gtest/gtest.h>

#include <string>

#include "cp932.h"
#include "run_helper.h"

namespace {

struct EncodingCase {
    const char* name;
    const char* body;  // UTF-8; the Shift-JIS source is its conversion
    const char* utf8Output;
    const char* shiftJisOutput;  // written in UTF-8: the program prints its conversion
};

// ト is E3 83 88 in UTF-8: read as Shift-JIS, its last byte is a lead byte
// after which a "}" does not close a comment.
const EncodingCase Cases[] = {
    {"BraceCommentEndingInJapanese", "I := 1; {テスト}\r\nI := 2; { two }\r\nWRITELN(I)", "2\r\n", "2\r\n"},
    {"ParenStarCommentEndingInJapanese", "I := 3; (* コメント*) I := 4;\r\nWRITELN(I)", "4\r\n", "4\r\n"},
    // LENGTH counts the bytes of the one character: 3 in UTF-8, 2 in Shift-JIS.
    {"StringConstantEndingInJapanese", "WRITELN('テスト', LENGTH('ン'))", "テスト3\r\n", "テスト2\r\n"},
};

class SourceEncodingRun : public CpuTable {};

TEST_P(SourceEncodingRun, ProgramsPrintWhatTheySay)
{
    SKIP_WITHOUT_H8RUN();
    for (const EncodingCase& c : Cases) {
        const std::string utf8 = std::string("PROGRAM P;\r\nVAR I: INTEGER;\r\nBEGIN\r\n") + c.body + "\r\nEND.\r\n";
        for (const bool asUtf8 : {true, false}) {
            const std::string source = asUtf8 ? utf8 : Utf8ToCp932(utf8);
            const std::string output = asUtf8 ? c.utf8Output : Utf8ToCp932(c.shiftJisOutput);
            const RunOutcome run = CompileAndRun(source);
            const char* encoding = asUtf8 ? "UTF-8" : "Shift-JIS";
            ASSERT_TRUE(run.ran) << c.name << " " << encoding << "\n" << run.compile.asmText;
            EXPECT_EQ(run.status, 0) << c.name << " " << encoding << "\n" << run.diagnostics;
            EXPECT_EQ(run.output, output) << c.name << " " << encoding;
        }
    }
}

INSTANTIATE_CPU_TABLE(SourceEncodingRun);

}  // namespace
