// Entry and exit code of routines and the shared exit stubs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks_harness.h"
#include "buffer.h"
#include "emitter.h"
#include "labels.h"
#include "procentry.h"

namespace {

using Lines = std::vector<std::string>;

// Builds a bare routine symbol for the emitters: Offset carries the parameter byte count, which
// the exit pops after the return address (2 gives "adds #2"), and SymType is the function result
// type that picks the result slot and the stub's letter.
TSymbol* MakeRoutine(std::string_view name, TSymbolKind kind, int declNumber, int paramBytes = 0,
                     TTypeDesc* result = nullptr)
{
    // The routines stand in no tree; they live as long as the test program.
    static std::vector<std::unique_ptr<TSymbol>> made;
    TSymbol* routine = nullptr;
    NewSymbol(routine);
    made.emplace_back(routine);
    routine->Name = name;
    routine->Kind = kind;
    routine->DeclNumber = declNumber;
    routine->Offset = paramBytes;
    routine->SymType = result;
    return routine;
}

// Entry and exit of a routine whose block sits at the level; the buffered
// lines of both (a stub label flushes the lines before it).
Lines EntryAndExit(TSymbol* routine, int level, std::int32_t locals = 0)
{
    Work.ScopeLevel = level;
    // The counter starts four bytes per nesting level below the frame, minus the locals; at level
    // 2 with no locals it is -8, and EmitProcEntry may round it.
    std::int32_t counter = -4 * level - locals;
    EmitProcEntry(routine, counter);
    EmitProcExit(routine);
    return BufferedLines();
}

// Each test gets its own SourceSession built from "BEGIN"; its Run returns the internal error
// number raised in the lambda, 0 when none, and Asm gives the lines written out so far.
class RoutineCode : public ::testing::Test {
protected:
    SourceSession session{"BEGIN"};
};

TEST_F(RoutineCode, MainProgramSavesTheMainFrameCell)
{
    TSymbol* program = MakeRoutine("\\P", skProcedure, 0);
    // The level-1 program pushes the old value of the cell at \ram+12, stores its own frame
    // pointer there and restores the old value on exit, so the cell holds this frame while the
    // program runs.
    EXPECT_EQ(EntryAndExit(program, 1),
              (Lines{"\\P|mov.l|\\ram+12|r0", "|mov.l|r0|@-sp", "|mov.l|fp|@-sp", "|mov.l|sp|fp",
                     "|mov.l|fp|\\ram+12", "|mov.l|fp|@-sp", "|sub.l|#24|sp", "|mov.l|fp|sp",
                     "|mov.l|@sp+|fp", "|mov.l|@sp+|r0", "|mov.l|r0|\\ram+12", "|rts||"}));
}

TEST_F(RoutineCode, NestedProcedureBuildsItsFrameThroughSlset)
{
    TSymbol* proc = MakeRoutine("DRAW", skProcedure, 7);
    // A nested entry passes \slset the level below its own in r0 (level 2 passes #1) instead of
    // building the frame inline; sub.l reserves 24 bytes beyond the locals.
    EXPECT_EQ(EntryAndExit(proc, 2),
              (Lines{"DRAW.7|mov.b|#1|r0", "|bsr|\\slset|", "|sub.l|#24|sp", "|mov.l|fp|sp",
                     "|mov.l|@sp+|fp", "|rts||"}));
    // Empties the buffer so that [0] below is INNER's first line; at level 3 it passes #2.
    FlushLines();
    EXPECT_EQ(EntryAndExit(MakeRoutine("INNER", skProcedure, 9), 3)[0], "INNER.9|mov.b|#2|r0");
}

TEST_F(RoutineCode, ForwardRoutineFindsTheMainFrameInTheCell)
{
    TSymbol* proc = MakeRoutine("LATER", skProcedure, 3);
    // A forward routine builds its frame inline and reads the main frame from \ram+12 rather than
    // calling \slset; emitting its entry also moves its state to rsNormal.
    proc->State = rsForward;
    const Lines lines = EntryAndExit(proc, 2);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              (Lines{"LATER.3|mov.l|fp|@-sp", "|mov.l|sp|fp", "|mov.l|\\ram+12|r0", "|mov.l|r0|@-sp",
                     "|mov.l|fp|@-sp"}));
    EXPECT_EQ(proc->State, rsNormal);
}

TEST_F(RoutineCode, OddLocalsAreRoundedToEven)
{
    TSymbol* proc = MakeRoutine("DRAW", skProcedure, 7);
    Work.ScopeLevel = 2;
    // Level 2 with 5 bytes of locals gives -13; entry rounds the counter down to the even -14, and
    // the subtraction becomes 24 + (14 - 8) = 30.
    std::int32_t counter = -4 * 2 - 5;
    EmitProcEntry(proc, counter);
    EXPECT_EQ(counter, -14);
    EXPECT_EQ(BufferedLines().back(), "|sub.l|#30|sp");
    // The WITH base save slots start 8 below the counter (-14 - 8 = -22) and step down by 4, so
    // slot 5 is at -22 - 20 = -42; no WITH base is in use yet.
    EXPECT_EQ(Work.WithBases[0].SaveSlot, -22);
    EXPECT_EQ(Work.WithBases[5].SaveSlot, -42);
    EXPECT_EQ(Work.WithBaseCount, 0);
}

struct FunctionCase {
    // Pointer to the member of Work holding the function's result type; each case reads it at test
    // time with Work.*result.
    TTypeDesc* TWorkVars::*result;
    const char* slot;       // the result slot push, empty for none
    Lines exit;             // after "mov.l fp,sp" and "mov.l @sp+,fp"
};

class FunctionWithoutParams : public ::testing::TestWithParam<FunctionCase> {
protected:
    SourceSession session{"BEGIN"};
};

TEST_P(FunctionWithoutParams, HasItsResultSlotAndInlineExit)
{
    const FunctionCase& c = GetParam();
    TSymbol* function = MakeRoutine("F", skFunction, 2, 0, Work.*c.result);
    Lines lines = EntryAndExit(function, 2);
    Lines expected;
    // The routine's label sits on its first line: the result slot push when there is one,
    // otherwise the mov.b that loads the level for \slset.
    if (*c.slot)
        expected.push_back(std::string("F.2") + c.slot);
    expected.push_back((*c.slot ? "" : "F.2") + std::string("|mov.b|#1|r0"));
    expected.insert(expected.end(), {"|bsr|\\slset|", "|sub.l|#24|sp", "|mov.l|fp|sp", "|mov.l|@sp+|fp"});
    expected.insert(expected.end(), c.exit.begin(), c.exit.end());
    EXPECT_EQ(lines, expected);
}

// Word results (INTEGER, CHAR, BOOLEAN) keep a word slot, and BOOLEAN is zero-extended in r0 on
// exit; LONGINT and pointers keep a long slot; REAL and STRING results have no slot and nothing to
// reload.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FunctionWithoutParams,
    ::testing::Values(FunctionCase{&TWorkVars::IntegerType, "|mov.w|r0|@-sp", {"|mov.w|@sp+|r0", "|rts||"}},
                      FunctionCase{&TWorkVars::CharType, "|mov.w|r0|@-sp", {"|mov.w|@sp+|r0", "|rts||"}},
                      FunctionCase{&TWorkVars::BooleanType, "|mov.w|r0|@-sp",
                                   {"|mov.w|@sp+|r0", "|extu.w|r0|", "|rts||"}},
                      FunctionCase{&TWorkVars::LongintType, "|mov.l|r0|@-sp", {"|mov.l|@sp+|r0", "|rts||"}},
                      FunctionCase{&TWorkVars::PointerType, "|mov.l|r0|@-sp", {"|mov.l|@sp+|r0", "|rts||"}},
                      FunctionCase{&TWorkVars::RealType, "", {"|rts||"}},
                      FunctionCase{&TWorkVars::StringType, "", {"|rts||"}}));

TEST_F(RoutineCode, FunctionOfAnUnlistedResultKindIsAnInternalError)
{
    TTypeDesc subrange;
    subrange.Kind = tySubrange;
    TSymbol* function = MakeRoutine("F", skFunction, 2, 0, &subrange);
    Work.ScopeLevel = 2;
    std::int32_t counter = -8;
    // Entry and exit report a result kind they have no case for with different numbers, 918 here
    // and 919 below.
    EXPECT_EQ(session.Run([&] { EmitProcEntry(function, counter); }), 918);
}

TEST_F(RoutineCode, FunctionExitOfAnUnlistedResultKindIsAnInternalError)
{
    TTypeDesc subrange;
    subrange.Kind = tySubrange;
    TSymbol* function = MakeRoutine("F", skFunction, 2, 0, &subrange);
    Work.ScopeLevel = 2;
    EXPECT_EQ(session.Run([&] { EmitProcExit(function); }), 919);
}

TEST_F(RoutineCode, InterruptProcedureSavesAllRegisters)
{
    TSymbol* handler = MakeRoutine("TIMER", skInterruptProc, 5);
    // An interrupt routine is labelled by its bare name, saves r0 through r6 before setting fp,
    // links the main frame from \ram+12 without \slset, and pops the registers in reverse order
    // before rte.
    EXPECT_EQ(EntryAndExit(handler, 2),
              (Lines{"TIMER|mov.l|r0|@-sp", "|mov.l|r1|@-sp", "|mov.l|r2|@-sp", "|mov.l|r3|@-sp",
                     "|mov.l|r4|@-sp", "|mov.l|r5|@-sp", "|mov.l|r6|@-sp", "|mov.l|sp|fp",
                     "|mov.l|\\ram+12|r0", "|mov.l|r0|@-sp", "|mov.l|fp|@-sp", "|sub.l|#24|sp",
                     "|mov.l|fp|sp", "|mov.l|@sp+|r6", "|mov.l|@sp+|r5", "|mov.l|@sp+|r4",
                     "|mov.l|@sp+|r3", "|mov.l|@sp+|r2", "|mov.l|@sp+|r1", "|mov.l|@sp+|r0",
                     "|rte||"}));
}

TEST_F(RoutineCode, InterruptProcedureOnTheH8SUsesStmAndLdm)
{
    Work.CpuIs2000 = true;
    TSymbol* handler = MakeRoutine("TIMER", skInterruptProc, 5);
    // With CpuIs2000 the seven saves become stm of r0-r3 then r4-r6, and ldm pops the groups in
    // the opposite order.
    EXPECT_EQ(EntryAndExit(handler, 2),
              (Lines{"TIMER|stm|(r0-r3)|@-sp", "|stm|(r4-r6)|@-sp", "|mov.l|sp|fp",
                     "|mov.l|\\ram+12|r0", "|mov.l|r0|@-sp", "|mov.l|fp|@-sp", "|sub.l|#24|sp",
                     "|mov.l|fp|sp", "|ldm|@sp+|(r4-r6)", "|ldm|@sp+|(r0-r3)", "|rte||"}));
}

struct LabelCase {
    const char* name;
    TSymbolKind kind;
    TRoutineState state;
    const char* label;
};

class BodyLabel : public ::testing::TestWithParam<LabelCase> {
protected:
    SourceSession session{"BEGIN"};
};

TEST_P(BodyLabel, DependsOnKindAndState)
{
    TSymbol* routine = MakeRoutine(GetParam().name, GetParam().kind, 12);
    routine->State = GetParam().state;
    TOperandText label;
    ProcLabel(routine, label);
    EXPECT_EQ(label.str(), GetParam().label);
}

// \MAIN, external and interface routines, and an interrupt routine with its body in place keep the
// bare name; the other routines here, and an interrupt routine still forward or pending, get "."
// and the declaration number.
INSTANTIATE_TEST_SUITE_P(Blocks, BodyLabel,
                         ::testing::Values(LabelCase{"\\MAIN", skProcedure, rsNormal, "\\MAIN"},
                                           LabelCase{"INIT", skProcedure, rsNormal, "INIT.12"},
                                           LabelCase{"INIT", skFunction, rsBodyPending, "INIT.12"},
                                           LabelCase{"INIT", skProcedure, rsForward, "INIT.12"},
                                           LabelCase{"INIT", skProcedure, rsExternal, "INIT"},
                                           LabelCase{"INIT", skProcedure, rsInterface, "INIT"},
                                           LabelCase{"IRQ", skInterruptProc, rsNormal, "IRQ"},
                                           LabelCase{"IRQ", skInterruptProc, rsForward, "IRQ.12"},
                                           LabelCase{"IRQ", skInterruptProc, rsBodyPending, "IRQ.12"}));

TEST_F(RoutineCode, BodyLabelIsKeptWhole)
{
    TSymbol* routine = MakeRoutine("ABCDEFGHIJKLMNOPQRSTUVW", skProcedure, 12345678);
    TOperandText label;
    // A 23-character name with an 8-digit number raises no error and is not cut; the second call
    // with a shorter number replaces the whole label rather than leaving old digits.
    EXPECT_EQ(session.Run([&] { ProcLabel(routine, label); }), 0);
    EXPECT_EQ(label.str(), "ABCDEFGHIJKLMNOPQRSTUVW.12345678");
    routine->DeclNumber = 1234;
    EXPECT_EQ(session.Run([&] { ProcLabel(routine, label); }), 0);
    EXPECT_EQ(label.str(), "ABCDEFGHIJKLMNOPQRSTUVW.1234");
}

TEST_F(RoutineCode, ProgramRoutinesShareTheirExitStub)
{
    Work.FirstToken = tkProgram;
    // In a program, a procedure with 2 parameter bytes exits through a shared stub named by kind
    // and size, \exitp2; placing the stub's global label writes out the routine's entry, so only
    // the stub's five lines stay buffered.
    EXPECT_EQ(EntryAndExit(MakeRoutine("ONE", skProcedure, 3, 2), 2),
              (Lines{"\\exitp2|mov.l|fp|sp", "|mov.l|@sp+|fp", "|mov.l|@sp+|r1", "|adds|#2|sp",
                     "|jmp|@r1|"}));
    const Lines second = EntryAndExit(MakeRoutine("TWO", skProcedure, 4, 2), 2);
    // The second routine of the same size finds the stub already placed and ends with a jump to
    // it: label line, \slset call, sub.l and jmp, four lines.
    EXPECT_EQ(second.back(), "|jmp|\\exitp2|");
    EXPECT_EQ(second.size(), 4u);
}

TEST_F(RoutineCode, ShortAddressesPopTheReturnAddressAsAWord)
{
    Work.FirstToken = tkProgram;
    Work.CpuIs300L = true;
    // With CpuIs300L the return address is a word, so the third exit line pops r1 with mov.w.
    EXPECT_EQ(EntryAndExit(MakeRoutine("ONE", skProcedure, 3, 2), 2)[2], "|mov.w|@sp+|r1");
}

TEST_F(RoutineCode, UnitRoutinesExitInline)
{
    // Routines of a unit get no shared stub; each of the two ends with the five-line inline exit.
    Work.FirstToken = tkUnit;
    const Lines inlineExit{"|mov.l|fp|sp", "|mov.l|@sp+|fp", "|mov.l|@sp+|r1", "|adds|#2|sp", "|jmp|@r1|"};
    for (const char* name : {"ONE", "TWO"}) {
        const Lines lines = EntryAndExit(MakeRoutine(name, skProcedure, 3, 2), 2);
        EXPECT_EQ(Lines(lines.end() - 5, lines.end()), inlineExit);
        FlushLines();
    }
}

TEST_F(RoutineCode, LargeParameterAreaExitsInline)
{
    Work.FirstToken = tkProgram;
    const Lines lines = EntryAndExit(MakeRoutine("BIG", skProcedure, 3, 258), 2);
    // 258 parameter bytes exit inline with one add.l instead of adds, and the entry keeps the
    // routine's own label BIG.3.
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"|mov.l|@sp+|r1", "|add.l|#258|sp", "|jmp|@r1|"}));
    EXPECT_EQ(lines[0].substr(0, 6), "BIG.3|");
}

// Result type, parameter byte count and the exact lines expected from entry and exit, which here
// are only the stub.
struct StubCase {
    TTypeDesc* TWorkVars::*result;
    int paramBytes;
    Lines stub;
};

class FunctionExitStub : public ::testing::TestWithParam<StubCase> {
protected:
    SourceSession session{"BEGIN"};
};

TEST_P(FunctionExitStub, IsLabelledByResultKindAndSize)
{
    Work.FirstToken = tkProgram;
    const StubCase& c = GetParam();
    EXPECT_EQ(EntryAndExit(MakeRoutine("F", skFunction, 3, c.paramBytes, Work.*c.result), 2), c.stub);
}

// Stub names join a result letter (b, w, l, r, s) to the parameter size; the parameters go in adds
// steps of 4 then 2 (6 gives #4 and #2), or in one add.l for the string case's 10 bytes; r0 is
// reloaded from the word or long result slot before the return address is popped.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FunctionExitStub,
    ::testing::Values(
        StubCase{&TWorkVars::BooleanType, 4,
                 {"\\exitb4|mov.l|fp|sp", "|mov.l|@sp+|fp", "|mov.w|@sp+|r0", "|mov.l|@sp+|r1",
                  "|adds|#4|sp", "|extu.w|r0|", "|jmp|@r1|"}},
        StubCase{&TWorkVars::WordType, 6,
                 {"\\exitw6|mov.l|fp|sp", "|mov.l|@sp+|fp", "|mov.w|@sp+|r0", "|mov.l|@sp+|r1",
                  "|adds|#4|sp", "|adds|#2|sp", "|jmp|@r1|"}},
        StubCase{&TWorkVars::LongintType, 8,
                 {"\\exitl8|mov.l|fp|sp", "|mov.l|@sp+|fp", "|mov.l|@sp+|r0", "|mov.l|@sp+|r1",
                  "|adds|#4|sp", "|adds|#4|sp", "|jmp|@r1|"}},
        StubCase{&TWorkVars::RealType, 6,
                 {"\\exitr6|mov.l|fp|sp", "|mov.l|@sp+|fp", "|mov.l|@sp+|r1", "|adds|#4|sp",
                  "|adds|#2|sp", "|jmp|@r1|"}},
        StubCase{&TWorkVars::StringType, 10,
                 {"\\exits10|mov.l|fp|sp", "|mov.l|@sp+|fp", "|mov.l|@sp+|r1", "|add.l|#10|sp",
                  "|jmp|@r1|"}}));

TEST_F(RoutineCode, ExitLabelIsPlacedOnlyWhenSomethingJumpsThere)
{
    TSymbol* proc = MakeRoutine("DRAW", skProcedure, 7);
    Work.ScopeLevel = 2;
    // -8 is the level-2 counter without locals.
    std::int32_t counter = -8;
    EmitProcEntry(proc, counter);
    // (a jump to the very next line would be removed with its label)
    EmitInstruction("beq", "$00", "");
    EmitInstruction("mov.w", "#1", "r0");
    EmitProcExit(proc);
    const Lines lines = BufferedLines();
    // The beq makes the exit need its label, so $00 lands on the first exit line; with no jump the
    // exit has no label line, as in the tests above.
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"$00|mov.l|fp|sp", "|mov.l|@sp+|fp", "|rts||"}));
}

TEST_F(RoutineCode, FirstSharedStubTakesOverTheJumpsToTheExitLabel)
{
    Work.FirstToken = tkProgram;
    TSymbol* proc = MakeRoutine("DRAW", skProcedure, 7, 2);
    Work.ScopeLevel = 2;
    std::int32_t counter = -8;
    EmitProcEntry(proc, counter);
    EmitInstruction("beq", "$00", "");
    EmitInstruction("mov.w", "#1", "r0");
    EmitProcExit(proc);
    // The stub's global label wrote the routine's lines out.
    const std::string written = session.Asm();
    // The routine's beq was rewritten to \exitp2 before its lines were written, so $00 appears
    // nowhere; the written lines end in a tab-separated form with CR LF, while the stub itself is
    // still buffered.
    EXPECT_NE(written.find("\tbeq\t\\exitp2\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("$00"), std::string::npos) << written;
    EXPECT_EQ(BufferedLines().front(), "\\exitp2|mov.l|fp|sp");
}

}  // namespace
