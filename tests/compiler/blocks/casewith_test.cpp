// A CASE statement inside WITH: the base register stays locked after a CASE
// with ELSE, and a call made by the dispatch is followed by reloads of the
// base registers from their save slots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks_harness.h"
#include "casepasses.h"
#include "casestmt.h"
#include "emitter.h"
#include "labels.h"
#include "regpool.h"
#include "vardecl.h"
#include "with.h"

namespace {

using Lines = std::vector<std::string>;

// A WITH base in r3, locked as the WITH statement locks it.
void OpenBase(const char* reg, int slot)
{
    Work.WithBases[Work.WithBaseCount].SaveSlot = slot;
    PushWithBase(reg);
    LockRegister(reg);
}

TEST(CaseInsideWith, BaseRegisterStaysLocked)
{
    for (const char* statement : {"CASE I OF 1: K := 1 ELSE K := 2 END", "CASE I OF 1: K := 1 END"}) {
        SourceSession session(std::string("VAR I, K: INTEGER;\r\n") + statement + ";\r\nEND.\r\n");
        const int error = session.Run([] {
            NextToken();
            std::int32_t counter = -4;
            ParseVarSection(counter, true);
            OpenBase("r3", -28);
            CompileCaseStatement(nullptr);
        });
        EXPECT_EQ(error, 0) << statement;
        EXPECT_EQ(Work.RegPool[3].Locked, 1) << statement;
        // A register that was not locked before the CASE is not locked after it.
        EXPECT_EQ(Work.RegPool[2].Locked, 0) << statement;
    }
}

TEST(CaseInsideWith, BasesReloadedAfterTheDispatchCall)
{
    SourceSession session("BEGIN END.");
    OpenBase("r3", -28);
    OpenBase("r4", -32);
    DefineLabel(true, "$2");
    EmitInstruction("bsr", "\\F", "");
    EmitInstruction("cmp.w", "#1", "r0");
    EmitInstruction("beq", "$5", "");
    ReloadWithBases("$2");
    EXPECT_EQ(BufferedLines(), (Lines{"$2|bsr|\\F|", "|mov.l|@(-32,fp)|r4", "|mov.l|@(-28,fp)|r3",
                                      "|cmp.w|#1|r0", "|beq|$5|"}));
}

TEST(CaseInsideWith, NoReloadWithoutACallInTheDispatch)
{
    SourceSession session("BEGIN END.");
    OpenBase("r3", -28);
    EmitInstruction("bsr", "\\F", "");      // before the dispatch
    DefineLabel(true, "$2");
    EmitInstruction("mov.w", "@(-6,fp)", "r0");
    EmitInstruction("cmp.w", "#1", "r0");
    ReloadWithBases("$2");
    EXPECT_EQ(BufferedLines(), (Lines{"|bsr|\\F|", "$2|mov.w|@(-6,fp)|r0", "|cmp.w|#1|r0"}));
}

} // namespace
