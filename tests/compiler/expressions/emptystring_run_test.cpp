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

} // namespace
