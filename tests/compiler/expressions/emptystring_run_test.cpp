// A string compared with the empty string reads its length byte as an
// unsigned count: a string of 128 characters or more is longer than none.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

struct LengthCase {
    const char* length;     // the length S is built to
    const char* greater;    // S > '' and S <> ''
    const char* empty;      // S <= '' and S = ''
};

// Each relation as a value and as the condition of an IF, for a variable
// and for a function result (read from its temporary).
TEST(EmptyStringRun, EveryRelationAtEveryLength)
{
    SKIP_WITHOUT_H8RUN();
    const LengthCase cases[] = {
        {"0", "FALSE", "TRUE"}, {"5", "TRUE", "FALSE"}, {"127", "TRUE", "FALSE"},
        {"128", "TRUE", "FALSE"}, {"200", "TRUE", "FALSE"},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string body =
            std::string("S := ''; FOR K := 1 TO ") + c.length + " DO S := S + 'a';\r\n"
            "GE := S >= ''; LT := S < ''; GT := S > ''; LE := S <= ''; EQ := S = ''; NE := S <> '';\r\n"
            "FGE := FS >= ''; FLT := FS < ''; FGT := FS > ''; FLE := FS <= '';\r\n"
            "IGE := FALSE; ILT := TRUE; IGT := FALSE; ILE := TRUE;\r\n"
            "IF S >= '' THEN IGE := TRUE; IF S < '' THEN ILT := FALSE ELSE ILT := TRUE;\r\n"
            "IF S > '' THEN IGT := TRUE; IF NOT (S <= '') THEN ILE := FALSE";
        ExpectProgramValues("VAR S: STRING[200]; K: INTEGER;\r\n"
                            "  GE, LT, GT, LE, EQ, NE, FGE, FLT, FGT, FLE, IGE, ILT, IGT, ILE: BOOLEAN;\r\n"
                            "FUNCTION FS: STRING; BEGIN FS := S END;",
                            body,
                            {{"GE", "TRUE"}, {"LT", "FALSE"}, {"GT", c.greater}, {"LE", c.empty},
                             {"EQ", c.empty}, {"NE", c.greater}, {"FGE", "TRUE"}, {"FLT", "FALSE"},
                             {"FGT", c.greater}, {"FLE", c.empty}, {"IGE", "TRUE"}, {"ILT", "TRUE"},
                             {"IGT", c.greater}, {"ILE", c.empty}});
    }
}

// A CHAR joined with the empty string is a STRING: it may be ordered
// against a STRING, assigned, measured, passed and written; two constants
// are joined into one.  The output is what fpc prints for the same lines.
TEST(EmptyStringRun, CharJoinedWithTheEmptyStringIsAString)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndRun(
        "PROGRAM P;\r\nVAR G2, ST: STRING[8]; C: CHAR;\r\n"
        "PROCEDURE SHOW(S: STRING); BEGIN WRITE('[', S, ']') END;\r\n"
        "BEGIN\r\n  G2 := 'c2bXbc'; C := 'a';\r\n"
        "  IF ('' + 'm' <= G2) THEN WRITE('le ') ELSE WRITE('gt ');\r\n"
        "  IF ('m' + '' > G2) THEN WRITE('gt ') ELSE WRITE('le ');\r\n"
        "  IF ('' + C < G2) THEN WRITE('lt ') ELSE WRITE('ge ');\r\n"
        "  IF (C + '' >= G2) THEN WRITE('ge ') ELSE WRITE('lt ');\r\n"
        "  IF (('' + C) + '' < G2) THEN WRITE('lt ') ELSE WRITE('ge ');\r\n"
        "  IF (C + '' + '' < G2) THEN WRITE('lt ') ELSE WRITE('ge ');\r\n"
        "  IF (G2 > '' + C) THEN WRITE('gt ') ELSE WRITE('le ');\r\n"
        "  IF ('' + C = 'a') THEN WRITE('eq ') ELSE WRITE('ne ');\r\n"
        "  IF ('' + '' = '') THEN WRITE('eq ') ELSE WRITE('ne ');\r\n"
        "  ST := '' + C; WRITE(ST, LENGTH('' + C), ' ');\r\n"
        "  ST := C + '' + 'z'; WRITE(ST, ' '); ST := '' + C + ''; WRITE(ST, ' ');\r\n"
        "  SHOW('' + C); SHOW(C + ''); SHOW('' + 'q' + ''); WRITELN('' + C, C + '')\r\nEND.\r\n");
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "gt gt lt lt lt lt gt eq eq a1 az a [a][a][q]aa\r\n") << run.compile.asmText;
}

} // namespace
