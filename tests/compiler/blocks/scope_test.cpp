// Closing a scope level: freeing what it holds and reporting routines that
// were promised a body and never got one.

#include <gtest/gtest.h>

#include "blocks_harness.h"
#include "compile_helper.h"
#include "scope.h"
#include "typedenoter.h"

namespace {

// One routine setup: its symbol kind, its routine state, and whether closing its level must report
// the missing body.
struct PromiseCase {
    TSymbolKind kind;
    TRoutineState state;
    bool reported;
};

class RoutineWithoutBody : public ::testing::TestWithParam<PromiseCase> {};

TEST_P(RoutineWithoutBody, IsReportedWhenItsLevelCloses)
{
    SourceSession session("BEGIN");
    // The session starts at level 1, so the routine lands in level 1's tree, and CloseScope then
    // closes that level.
    TSymbol* routine = DeclareTestSymbol("PLOT", GetParam().kind, 4);
    routine->State = GetParam().state;
    const int error = session.Run([] { CloseScope(); });
    if (GetParam().reported) {
        // A report gives 59, and the last message names the routine PLOT.
        EXPECT_EQ(error, 59);
        ASSERT_FALSE(session.Messages().empty());
        EXPECT_NE(session.Messages().back().text.find("本体がありません  ( PLOT ) "), std::string::npos);
    } else {
        // With nothing to report, the level drops to 0 and level 1's tree is freed and cleared.
        EXPECT_EQ(error, 0);
        EXPECT_EQ(Work.ScopeLevel, 0);
        EXPECT_EQ(Work.SymbolTrees[1], nullptr);
    }
}

// Forward and interface states are reported for each kind tried, while normal, external and
// body-pending states are not.
INSTANTIATE_TEST_SUITE_P(Blocks, RoutineWithoutBody,
                         ::testing::Values(PromiseCase{skProcedure, rsForward, true},
                                           PromiseCase{skFunction, rsForward, true},
                                           PromiseCase{skInterruptProc, rsForward, true},
                                           PromiseCase{skProcedure, rsInterface, true},
                                           PromiseCase{skProcedure, rsNormal, false},
                                           PromiseCase{skProcedure, rsExternal, false},
                                           PromiseCase{skFunction, rsBodyPending, false}));

TEST(CloseScope, StandardRoutinesAreNeverReported)
{
    SourceSession session("BEGIN");
    TSymbol* routine = DeclareTestSymbol("PLOT", skProcedure, 4);
    routine->State = rsForward;
    // A SubCode of stWrite marks this as a standard routine, which is exempt from the report even
    // while it is forward.
    routine->SubCode = stWrite;
    EXPECT_EQ(session.Run([] { CloseScope(); }), 0);
    // A standard routine is freed with level 0 only: this one, at level 1, is
    // the test's to free.
    delete routine;
}

TEST(CloseScope, LevelZeroReportsNothing)
{
    // The second argument starts the session at level 0.
    SourceSession session("BEGIN", 0);
    TSymbol* routine = DeclareTestSymbol("PLOT", skProcedure, 4);
    routine->State = rsForward;
    EXPECT_EQ(session.Run([] { CloseScope(); }), 0);
    // Closing level 0 leaves ScopeLevel at -1 and clears both that level's tree and its type list.
    EXPECT_EQ(Work.ScopeLevel, -1);
    EXPECT_EQ(Work.SymbolTrees[0], nullptr);
    EXPECT_EQ(Work.TypeLists[0], nullptr);
}

TEST(CloseScope, FreesTheTypesAndSymbolsOfTheLevel)
{
    SourceSession session("TYPE P = ^NODE; E = (A, B); S = STRING[9]; BEGIN", 2);
    ASSERT_EQ(session.Run([] {
                  NextToken();
                  ParseTypeSection();
              }),
              0);
    // A routine's parameter stands in the tree of the routine's own level but
    // belongs to the routine's list, freed with the routine one level up.
    TSymbol* param = DeclareTestSymbol("X", skParameter, 3);
    // RUN is declared one level up, at 1. The level is then set back to 2, so the next CloseScope
    // closes the level that holds the parameter.
    Work.ScopeLevel = 1;
    TSymbol* routine = DeclareTestSymbol("RUN", skProcedure, 3);
    routine->Params = param;
    Work.ScopeLevel = 2;
    // The type section left its types in level 2's list, and the close must empty that list.
    ASSERT_NE(Work.TypeLists[2], nullptr);
    EXPECT_EQ(session.Run([] { CloseScope(); }), 0);
    EXPECT_EQ(Work.ScopeLevel, 1);
    EXPECT_EQ(Work.TypeLists[2], nullptr);
    EXPECT_EQ(Work.SymbolTrees[2], nullptr);
    // Level 2's tree did not free the parameter: the routine still points at it until level 1 is
    // closed.
    EXPECT_EQ(routine->Params, param);
    EXPECT_EQ(session.Run([] { CloseScope(); }), 0);
    EXPECT_EQ(Work.SymbolTrees[1], nullptr);
}

TEST(CloseScope, BelowLevelZeroIsReported)
{
    SourceSession session("BEGIN", 0);
    EXPECT_EQ(session.Run([] { CloseScope(); }), 0);
    // A second close, below level 0, gives 96 and leaves the level at -1.
    EXPECT_EQ(session.Run([] { CloseScope(); }), 96);
    EXPECT_EQ(Work.ScopeLevel, -1);
}

TEST(FreeSymbolTree, ClearsTheRoot)
{
    SourceSession session("BEGIN");
    DeclareTestSymbol("B", skVariable, 1);
    DeclareTestSymbol("A", skVariable, 1);
    DeclareTestSymbol("C", skVariable, 1);
    // FreeSymbolTree is handed the root field itself and must leave it null after freeing the
    // three nodes.
    FreeSymbolTree(Work.SymbolTrees[1]);
    EXPECT_EQ(Work.SymbolTrees[1], nullptr);
}

TEST(CloseScope, ProgramWithTypesCompilesAndClosesItsLevels)
{
    const CompileOutcome outcome = CompileSource(
        "PROGRAM P;\r\nTYPE E = (RED, GREEN);\r\n  P2 = ^NODE; NODE = E;\r\n"
        "TYPE A = ARRAY [E] OF STRING[3];\r\nBEGIN\r\nEND.\r\n");
    // P2 names NODE before NODE is declared, and the array is indexed by the enumeration, yet the
    // compile must still finish.
    EXPECT_TRUE(outcome.finished) << outcome.asmText;
}

}  // namespace
