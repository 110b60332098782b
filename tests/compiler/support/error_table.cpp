/*
 * Builds a program from a case's declarations and body and checks its error number three ways:
 * CompileFile's result, the first recorded error message and the report in the ".asm" text.
 */
#include "error_table.h"

#include "after_failure.h"
#include "compile_helper.h"

std::string ProgramWithBody(const std::string& declarations, const std::string& body)
{
    // Lines end in CRLF.
    return "PROGRAM P;\r\n" + declarations + "\r\nBEGIN\r\n" + body + "\r\nEND.\r\n";
}

void ExpectProgramError(const ProgramErrorCase& c)
{
    const std::string source = ProgramWithBody(c.declarations, c.body);
    const CompileOutcome outcome = CompileSource(source);
    EXPECT_EQ(outcome.finished, c.error == 0) << source << "\n" << outcome.asmText;
    // The value 0 for `none` lets a case with error 0 expect that no message reports an error.
    EXPECT_EQ(ReportedErrorNumber(outcome.messages, 0), c.error) << source;
    EXPECT_EQ(ErrorNumberIn(outcome.asmText), c.error) << source << "\n" << outcome.asmText;
    // After a failing case, a compilation of SoundAfterFailure must give what ExpectAsFreshProcess
    // expects of a fresh process.
    if (c.error != 0)
        ExpectAsFreshProcess(CompileSource(SoundAfterFailure).asmText, "test.pas", source);
}

void ExpectProgramErrors(std::initializer_list<ProgramErrorCase> cases)
{
    for (const ProgramErrorCase& c : cases)
        ExpectProgramError(c);
}
