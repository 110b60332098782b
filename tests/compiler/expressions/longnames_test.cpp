// Names of 23 characters with 6-digit declaration numbers: the labels,
// assembly names and operand texts they make are written whole, and the
// program runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

// 100000 empty lines before the fixture give every declaration number six
// digits, so that a routine label is 30 characters and an operand through
// a typed constant 40 or more.
std::string Padded(const std::string& fixture)
{
    std::string source;
    for (int i = 0; i < 100000; ++i)
        source += "\r\n";
    return source + ReadFixture(fixture);
}

TEST(LongNamesRun, ProgramRunsWithNestedRoutinesRecordsArraysAndWith)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndDump(Padded("expressions/longnames.pas"));
    EXPECT_EQ(run.diagnostics.find("not assembled"), std::string::npos) << run.diagnostics;
    ExpectDumpedValues(run, {{"GLOBALVARIABLEWITHLONGN", "30"},
                             {"GLOBALRECORDVARIABLEXYZ",
                              "(FIELDNUMBERONEISLONGXYZ: 10; FIELDNUMBERTWOISLONGXYZ: [0, 0, 123466, 0, 0])"},
                             {"RESULTNUMBERONEOFPROGRM", "123496"},
                             {"RESULTNUMBERTWOOFPROGRM", "500010"},
                             {"RESULTNUMBERTHREEOFPRGM", "20"},
                             {"RESULTNUMBERFOUROFPROGR", "12"}});
}

struct WholeCase {
    const char* fixture;
    std::vector<const char*> parts;     // pieces of lines the ".asm" file holds
};

TEST(LongNames, LabelsAndOperandsAreWrittenWhole)
{
    const WholeCase cases[] = {
        {"expressions/longnames.pas",
         {"\r\nFORWARDFUNCTIONLONGNAME:\tjmp\tFORWARDFUNCTIONLONGNAME.100019\r\n",
          "\r\nFORWARDFUNCTIONLONGNAME.100019:\r\n", "\r\nLOCALTYPEDCONSTANTARRAY.100023:\r\n",
          "\r\nINNERFUNCTIONWITHLONGNM.100031:\r\n", "\tbsr\tMIDDLEPROCEDURELONGNAME.100030\r\n",
          "@(LOCALTYPEDCONSTANTARRAY.100023-4,r", "@(LOCALTYPEDCONSTANTRECRD.100024+2,r"}},
        {"expressions/longnames_unit.pas",
         {"\r\nUNITARRAYWITHALONGNAMEX\tequ\tUNITNAMEWITHLONGNAMEXYZ.WORK+2\r\n",
          "\r\nINTERFACEPROCEDURELONGN:\tjmp\tINTERFACEPROCEDURELONGN.100007\r\n",
          "\tbsr\tIMPLEMENTATIONROUTINEXY.100011\r\n", "@(\\IMPLTYPEDCONSTANTLONGNM-2,r",
          "@(UNITARRAYWITHALONGNAMEX-4,r"}},
    };
    for (const WholeCase& c : cases) {
        const CompileOutcome outcome = CompileSource(Padded(c.fixture));
        ASSERT_TRUE(outcome.finished) << c.fixture << "\n" << outcome.asmText.substr(outcome.asmText.size() - 400);
        for (const char* part : c.parts)
            EXPECT_NE(outcome.asmText.find(part), std::string::npos) << c.fixture << ": " << part;
    }
}

} // namespace
