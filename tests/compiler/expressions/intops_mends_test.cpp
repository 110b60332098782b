// Shifts whose count is a function call, run on the simulated H8/300H: the
// shifted value is computed (or loaded) before the call and must come back
// unchanged from it, at every width and also for a zero count.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

class ShiftCountCallsRun : public CpuTable {};

TEST_P(ShiftCountCallsRun, ShiftedValueSurvivesTheCall)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR I, K, K0, K2: INTEGER; L, L2: LONGINT; W, W2: WORD; B, B2: BYTE;\r\n"
                        "FUNCTION F(V: INTEGER): INTEGER; BEGIN F := V END;",
                        "I := 3; K := I SHL F(2); K0 := I SHL F(0); K2 := (I + 1) SHL F(3);\r\n"
                        "L := 100000; L2 := L SHR F(4); W := 40000; W2 := (W + 1) SHR F(1);\r\n"
                        "B := 200; B2 := B SHR F(3)",
                        {{"K", "12"}, {"K0", "3"}, {"K2", "32"}, {"L2", "6250"}, {"W2", "20000"}, {"B2", "25"}});
}

INSTANTIATE_CPU_TABLE(ShiftCountCallsRun);

} // namespace
