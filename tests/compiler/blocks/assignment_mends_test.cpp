// A record type without bytes (a variant part with an empty field list):
// copying it or passing it by value moves nothing, so the neighbours in the
// frame and the other arguments keep their values.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

TEST(EmptyRecordRun, CopyAndValueParameterMoveNothing)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE EMPTY = RECORD CASE BYTE OF 0: () END;\r\n"
                        "VAR A: INTEGER; E1, E2: EMPTY; B, K, M: INTEGER;\r\n"
                        "PROCEDURE PE(X: EMPTY; Y: INTEGER; Z: EMPTY); BEGIN K := Y; M := SIZEOF(Z) END;",
                        "A := 1; B := 2; E1 := E2; PE(E1, 7, E2)",
                        {{"A", "1"}, {"B", "2"}, {"K", "7"}, {"M", "0"}});
}

} // namespace
