// Variable access: the operand texts and lines of designators (bases,
// display slots, pointer fetches, labels, names, addresses), the address
// cache around them, pushed addresses, and the register reuse of loads
// and immediates against what the buffered lines did since.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addrcache.h"
#include "addrmode.h"
#include "designator.h"
#include "designator_harness.h"
#include "emitter.h"
#include "exprtree.h"
#include "labels.h"
#include "regpool.h"
#include "varaccess.h"

namespace {

using Lines = std::vector<std::string>;

// A session over the designator names with the source's designators,
// separated by ";", read one after the other.
class AccessSession {
public:
    // The fixed DesignatorTypes text comes before the designators, and " ;" after them, so the
    // last designator is also closed by a semicolon token. The register pool is cleared after the
    // names are opened, so each session starts with every register free.
    explicit AccessSession(std::string_view designators)
        : session_(std::string(DesignatorTypes) + std::string(designators) + " ;", 3)
    {
        error_ = OpenDesignatorNames(session_);
        ClearRegisterPool();
    }

    int SetupError() const { return error_; }
    SourceSession& Session() { return session_; }

    // The next designator of the source as a leaf.
    TExprNode* Next(TByte addressWanted = 0)
    {
        TExprNode* leaf = nullptr;
        const int error = session_.Run([&] {
            if (Work.Token == tkSemicolon)
                NextToken();
            TSymbol* symbol = LookupIdentifier(AnyKind);
            if (!symbol)
                CompileError(ecUndefinedIdentifier);
            NextToken();
            ParseDesignator(leaf, symbol, addressWanted);
        });
        EXPECT_EQ(error, 0);
        return leaf;
    }

    // Runs the step; the compile error it raised, 0 for none.
    template <typename Step>
    int Run(Step step) { return session_.Run(step); }

private:
    SourceSession session_;
    int error_ = 0;
};

// Each test line is "opcode|operand1|operand2", split at its first two bars. BufferedLines shows
// these lines with one more field in front, which is empty unless a label was pending.
void Emit(const Lines& lines)
{
    for (const std::string& line : lines) {
        const std::size_t a = line.find('|');
        const std::size_t b = line.find('|', a + 1);
        EmitInstruction(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1));
    }
}

struct AccessCase {
    const char* source;
    // Nonzero asks for the designator's address instead of its value.
    TByte addressWanted;
    const char* text;
    Lines lines;            // "|opcode|operand1|operand2"
    friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.source; }
};

class DesignatorAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(DesignatorAccess, GivesTextAndLines)
{
    const AccessCase& c = GetParam();
    AccessSession s(c.source);
    ASSERT_EQ(s.SetupError(), 0);
    TExprNode* leaf = s.Next(c.addressWanted);
    TOperandText text;
    // CompileDesignator takes the leaf and sets it to null; the last check depends on this.
    ASSERT_EQ(s.Run([&] { CompileDesignator(leaf, text); }), 0);
    EXPECT_EQ(text.str(), c.text);
    EXPECT_EQ(BufferedLines(), c.lines);
    EXPECT_EQ(leaf, nullptr);
}

// Each case shows a pattern: the base goes into the first free register, starting at r0, and a
// constant displacement stays in the text. With an address wanted, a displaced base needs a lea
// into a second register (r1 for P^.B). A computed index is sign-extended to long before it is
// added to fp. For a label base, the constant part joins the label, as in TB.7+3.
INSTANTIATE_TEST_SUITE_P(Bases, DesignatorAccess, ::testing::Values(
    AccessCase{"I", 0, "@(-2,fp)", {}},
    AccessCase{"I", 1, "r0", {"|lea|@(-2,fp)|r0"}},
    AccessCase{"X", 0, "@(-6,r0)", {"|mov.l|@(-8,fp)|r0"}},
    AccessCase{"G", 0, "@(-10,r0)", {"|mov.l|@(-4,fp)|r0"}},
    AccessCase{"VP", 0, "@r0", {"|mov.l|@(8,fp)|r0"}},
    AccessCase{"VP", 1, "r0", {"|mov.l|@(8,fp)|r0"}},
    AccessCase{"OUTER", 0, "@r1", {"|mov.l|@(-8,fp)|r0", "|mov.l|@(12,r0)|r1"}},
    AccessCase{"P^.B", 0, "@(2,r0)", {"|mov.l|@(-104,fp)|r0"}},
    AccessCase{"P^.A", 1, "r0", {"|mov.l|@(-104,fp)|r0"}},
    AccessCase{"P^.B", 1, "r1", {"|mov.l|@(-104,fp)|r0", "|lea|@(2,r0)|r1"}},
    AccessCase{"RA1[3].B", 0, "@(-50,fp)", {}},
    AccessCase{"TC[2, 0]", 0, "TC.7+18", {}},
    AccessCase{"TC", 0, "TC.7", {}},
    AccessCase{"TC", 1, "#TC.7", {}},
    AccessCase{"TC[1, -1]", 1, "#TC.7+2", {}},
    AccessCase{"IORESULT", 0, "\\ram+16", {}},
    AccessCase{"UV", 1, "#UV.7", {}},
    AccessCase{"CON", 0, "\\con", {}},
    AccessCase{"WF", 0, "@(6,r4)", {}},
    // A computed index is added to fp; the constant part stays the displacement
    AccessCase{"B1[I]", 0, "@(-330,r0)", {"|mov.w|@(-2,fp)|r0", "|exts.l|r0|", "|add.l|fp|r0"}},
    AccessCase{"TB[I + 3]", 0, "@(TB.7+3,r0)", {"|mov.w|@(-2,fp)|r0", "|exts.l|r0|"}}
));

TEST(DesignatorAccess, ProgramVariablesByNameWhenAStackIsGiven)
{
    AccessSession s("G; G");
    ASSERT_EQ(s.SetupError(), 0);
    // Once a stack text is set, the program variable G is named by its label, and its address is
    // the immediate "#G", with no loads buffered.
    Work.StackText = "h'ff00";
    TExprNode* value = s.Next();
    TExprNode* address = s.Next(1);
    TOperandText text;
    ASSERT_EQ(s.Run([&] { CompileDesignator(value, text); }), 0);
    EXPECT_EQ(text.str(), "G");
    ASSERT_EQ(s.Run([&] { CompileDesignator(address, text); }), 0);
    EXPECT_EQ(text.str(), "#G");
    EXPECT_TRUE(BufferedLines().empty());
}

// A long name is never cut: a cut text would name another place.
TEST(DesignatorAccess, ALongNameIsKeptWhole)
{
    AccessSession s("TYPEDCONSTANTWITHLONGNM[5]; TYPEDCONSTANTWITHLONGNM[I]");
    ASSERT_EQ(s.SetupError(), 0);
    TExprNode* constant = s.Next();
    TExprNode* indexed = s.Next();
    TOperandText text;
    ASSERT_EQ(s.Run([&] { CompileDesignator(constant, text); }), 0);
    // The full name is kept and the element offset 5 is added to it. The indexed form puts the
    // same label in the displacement.
    EXPECT_EQ(text.str(), "TYPEDCONSTANTWITHLONGNM.7+5");
    ASSERT_EQ(s.Run([&] { CompileDesignator(indexed, text); }), 0);
    EXPECT_EQ(text.str(), "@(TYPEDCONSTANTWITHLONGNM.7,r0)");
}

TEST(DesignatorAccess, ConstantAndRegisterLeavesAreRefused)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    TExprNode* leaf = nullptr;
    MakeIntegerConst(leaf, 5);
    TOperandText text;
    // Both refusals come out as compile errors from inside the run. The register leaf is disposed
    // of afterwards by the test itself.
    EXPECT_EQ(s.Run([&] { CompileVariableAccess(leaf, text); }), ecStringConstantNotAllowed);
    MakeRegisterLeaf(leaf, "r1", Work.IntegerType);
    EXPECT_EQ(s.Run([&] { CompileVariableAccess(leaf, text); }), ecRegisterAsDesignator);
    DisposeExpression(leaf);
    // A null leaf clears the text and raises no error, so no run is needed around this call.
    TExprNode* none = nullptr;
    text = "x";
    CompileVariableAccess(none, text);
    EXPECT_TRUE(text.empty());
}

// A designator reached again takes its text from the cache, no lines
// emitted; one a constant away gets the moved text.
TEST(DesignatorAccess, RepeatedDesignatorsComeFromTheCache)
{
    // P^.A loads P's base into r0. The second P^.A comes from the cache with no line. P^.B is the
    // same base moved by 2. X then needs r1, because r0 still holds P's cached base, so only two
    // lines are buffered in all.
    AccessSession s("P^.A; P^.A; P^.B; X");
    ASSERT_EQ(s.SetupError(), 0);
    std::vector<std::string> texts;
    ASSERT_EQ(s.Run([&] {
        for (int i = 0; i < 4; ++i) {
            TExprNode* leaf = s.Next();
            TOperandText text;
            CompileDesignator(leaf, text);
            texts.push_back(text.str());
        }
    }), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"@r0", "@r0", "@(2,r0)", "@(-6,r1)"}));
    EXPECT_EQ(BufferedLines(), (Lines{"|mov.l|@(-104,fp)|r0", "|mov.l|@(-8,fp)|r1"}));
}

// Compiling B1[I] needs a register while every one is taken: the oldest
// cached address (X's) is evicted and the entries move down; B1's entry is
// still found and gets its text, and X is reached anew.
TEST(DesignatorAccess, AnEvictionWhileTheIndexIsCompiledKeepsTheNewEntry)
{
    AccessSession s("X; G; VP; P^.A; OUTER; B1[I]; B1[I]; X");
    ASSERT_EQ(s.SetupError(), 0);
    std::vector<std::string> texts;
    // The line count is taken before the repeated B1[I]. The final X must then add lines, which
    // shows that its entry was evicted.
    int linesBeforeRepeat = 0;
    ASSERT_EQ(s.Run([&] {
        for (int i = 0; i < 8; ++i) {
            if (i == 6)
                linesBeforeRepeat = Work.LineCount;
            TExprNode* leaf = s.Next();
            TOperandText text;
            CompileDesignator(leaf, text);
            texts.push_back(text.str());
        }
    }), 0);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "@(-6,r0)");
    EXPECT_EQ(texts[5], "@(-330,r0)");
    EXPECT_EQ(texts[6], "@(-330,r0)");
    // X's first text, @(-6,r0), is no longer valid: its entry was dropped, and r0 now belongs to
    // B1[I].
    EXPECT_NE(texts[7], "@(-6,r0)");
    EXPECT_GT(Work.LineCount, linesBeforeRepeat);
    // Exactly one cache entry may hold B1[I]'s text. A second entry would mean the eviction left
    // the new entry duplicated when the entries moved down.
    int holders = 0;
    for (const TAddrCacheEntry& entry : Work.AddrRegCache)
        holders += entry.Text == "@(-330,r0)" ? 1 : 0;
    EXPECT_EQ(holders, 1);
}

TEST(DesignatorAccess, PushedAddresses)
{
    AccessSession s("TC; I; VP");
    ASSERT_EQ(s.SetupError(), 0);
    const auto push = [&] {
        TExprNode* leaf = s.Next();
        ASSERT_EQ(s.Run([&] { PushAddress(leaf); }), 0);
    };
    push();
    push();
    // After each push the address register is free again, so every push reuses r0.
    for (const TRegSlot& slot : Work.RegPool)
        EXPECT_EQ(slot.InUse, 0);
    push();
    // Each address is built in r0 and pushed with a pre-decrement of sp: a typed constant as an
    // immediate label, a local by lea, and VP by loading its slot.
    EXPECT_EQ(BufferedLines(), (Lines{"|mov.l|#TC.7|r0", "|mov.l|r0|@-sp", "|lea|@(-2,fp)|r0",
                                      "|mov.l|r0|@-sp", "|mov.l|@(8,fp)|r0", "|mov.l|r0|@-sp"}));
}

// Builds an INTEGER "+" node by hand. Passing ufNegate as pending marks the whole sum as negated.
TExprNode* Sum(TExprNode* left, TExprNode* right, TByte pending = 0)
{
    TExprNode* node = nullptr;
    NewExprNode(node);
    node->Op = tkPlus;
    node->Left = left;
    node->Right = right;
    node->ExprType = Work.IntegerType;
    node->Pending = pending;
    return node;
}

TExprNode* Constant(std::int32_t value)
{
    TExprNode* leaf = nullptr;
    MakeIntegerConst(leaf, value);
    return leaf;
}

// A bare variable leaf with no designator behind it. It is used only as a non-constant operand in
// tree shapes.
TExprNode* Variable()
{
    TExprNode* leaf = nullptr;
    NewExprNode(leaf);
    leaf->IsLeaf = 1;
    leaf->Mode = omVariable;
    leaf->ExprType = Work.IntegerType;
    return leaf;
}

// The constant term a label base takes: found below + nodes only, the
// first nonzero one, never inside a negated sum.
TEST(ExtractConstantTerm, FindsTheTermALabelCanTake)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    struct Case {
        const char* name;
        TExprNode* tree;
        bool found;
        std::int32_t c;
    } cases[] = {
        {"v + 5", Sum(Variable(), Constant(5)), true, 5},
        {"0 + (v + -3)", Sum(Constant(0), Sum(Variable(), Constant(-3))), true, -3},
        {"(v + v) + (v + 7)", Sum(Sum(Variable(), Variable()), Sum(Variable(), Constant(7))), true, 7},
        {"-(v + 5)", Sum(Variable(), Constant(5), ufNegate), false, 0},
        {"v + -(v + 5)", Sum(Variable(), Sum(Variable(), Constant(5), ufNegate)), false, 0},
        {"v + v", Sum(Variable(), Variable()), false, 0},
    };
    // These calls run outside s.Run because no error is expected. Value stays 0 when no term is
    // found, and each tree is disposed of after its check.
    for (Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(ExtractConstantTerm(c.tree, value), c.found) << c.name;
        EXPECT_EQ(value, c.c) << c.name;
        DisposeExpression(c.tree);
    }
    // A sum of two constants is not accepted: the run ends with compile error 999.
    TExprNode* both = Sum(Constant(1), Constant(2));
    std::int32_t value = 0;
    EXPECT_EQ(s.Run([&] { ExtractConstantTerm(both, value); }), 999);
    DisposeExpression(both);
}

// ------------------------------------------------------------- reuse

struct ReuseCase {
    const char* name;
    Lines before;
    const char* reg;        // the register LoadVariable gives
    bool loads;             // a load line was emitted
    friend void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.name; }
};

class LoadReuse : public ::testing::TestWithParam<ReuseCase> {};

// LoadVariable of the local I ("mov.w", text @(-2,fp)) after the lines.
TEST_P(LoadReuse, TakesARegisterThatStillHoldsTheValue)
{
    const ReuseCase& c = GetParam();
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    // Lines are emitted before the designator is read, so the search for a reusable load sees them
    // as earlier code.
    Emit(c.before);
    // Any line with r3 as its second operand also locks r3, so the "locked register" case can hold
    // I's value in a register the pool refuses.
    for (const std::string& line : c.before)
        if (line.find("|r3") != std::string::npos)
            LockRegister("r3");
    TExprNode* leaf = s.Next();
    TOperandText reg;
    ASSERT_EQ(s.Run([&] { LoadVariable(leaf, "mov.w", reg); }), 0);
    EXPECT_EQ(reg.str(), c.reg);
    // A reused register adds no line, and a fresh load adds exactly one. Either way, the register
    // returned is marked in use.
    EXPECT_EQ(Work.LineCount, static_cast<int>(c.before.size()) + (c.loads ? 1 : 0));
    EXPECT_EQ(Work.RegPool[PoolIndex(reg)].InUse, 1);
}

// A register still holds I's value after loading or storing it, as long as it is not written
// afterwards. A store through @r2 or a call cancels reuse. A load that is the only buffered line
// is not reused. After a load of another size, or a write to the register, a fresh load goes into
// r0.
INSTANTIATE_TEST_SUITE_P(Lines, LoadReuse, ::testing::Values(
    ReuseCase{"loaded", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "mov.w|r1|@(-6,fp)"}, "r1", false},
    ReuseCase{"stored", {"mov.w|#1|r5", "mov.w|r2|@(-2,fp)"}, "r2", false},
    ReuseCase{"only line", {"mov.w|@(-2,fp)|r1"}, "r0", true},
    ReuseCase{"other size", {"mov.w|#1|r5", "mov.b|@(-2,fp)|r1"}, "r0", true},
    ReuseCase{"register changed", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "add.w|r5|r1"}, "r0", true},
    ReuseCase{"negated", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "neg.w|r1|"}, "r0", true},
    ReuseCase{"extended", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "exts.l|r1|"}, "r0", true},
    ReuseCase{"shifted", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "shll.w|r1|"}, "r0", true},
    ReuseCase{"variable changed", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "mov.w|r5|@(-2,fp)"}, "r5", false},
    ReuseCase{"stored through a pointer", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "mov.w|r5|@r2"}, "r0", true},
    ReuseCase{"call between", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r1", "bsr|\\mul|"}, "r0", true},
    ReuseCase{"locked register", {"mov.w|#1|r5", "mov.w|@(-2,fp)|r3"}, "r0", true}
));

TEST(LoadReuse, APendingLabelAlwaysLoads)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    Emit({"mov.w|#1|r5", "mov.w|@(-2,fp)|r1"});
    // A pending label has to be placed on a new line, so the load is emitted even though r1 still
    // holds I.
    Work.PendingLabel = "$3";
    TExprNode* leaf = s.Next();
    TOperandText reg;
    ASSERT_EQ(s.Run([&] { LoadVariable(leaf, "mov.w", reg); }), 0);
    EXPECT_EQ(BufferedLines().back(), "$3|mov.w|@(-2,fp)|r0");
}

TEST(LoadReuse, ALabelledLineEndsTheSearch)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    Emit({"mov.w|#1|r5", "mov.w|@(-2,fp)|r1"});
    Work.PendingLabel = "$3";
    Emit({"mov.w|#2|r4"});
    EXPECT_EQ(FindReusableLoad("@(-2,fp)", "mov.w"), -1);
}

// A value read through @rN is only there while rN still holds its address.
TEST(LoadReuse, IndirectTextsNeedTheirAddressRegisterUnchanged)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    Emit({"mov.w|#1|r5", "mov.w|@r0|r1"});
    // The result is the index of the buffered load line, 1 here.
    EXPECT_EQ(FindReusableLoad("@r0", "mov.w"), 1);
    // Loading r0 anew changes what @r0 names, so the earlier value no longer counts.
    Emit({"mov.l|@(-16,fp)|r0"});
    EXPECT_EQ(FindReusableLoad("@r0", "mov.w"), -1);
    // A displaced register text may have changed by any pointer: never reused.
    Emit({"mov.w|@(2,r2)|r3"});
    EXPECT_EQ(FindReusableLoad("@(2,r2)", "mov.w"), -1);
}

TEST(RegImmOperands, ABufferedImmediateLoadIsTheRightOperand)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    // r1 got 5 and was then only stored from. The pool slot of r1 is freed below, so the register
    // can be handed out again.
    Emit({"mov.w|#1|r5", "mov.w|#5|r1", "mov.w|r1|@(-6,fp)"});
    Work.RegPool[1].InUse = 0;
    TExprNode* left = nullptr;
    TExprNode* right = nullptr;
    MakeIntegerConst(left, 300);
    MakeIntegerConst(right, 5);
    TExprNode* node = nullptr;
    NewExprNode(node);
    node->Op = tkPlus;
    node->Left = left;
    node->Right = right;
    node->ExprType = Work.IntegerType;
    TOperandText r;
    TOperandText l;
    ASSERT_EQ(s.Run([&] { CompileRegImmOperands(node, Work.IntegerType, r, l); }), 0);
    // The right constant 5 takes r1, which still holds 5, and marks it in use. The left operand
    // 300 goes to another register, and the right node is consumed.
    EXPECT_EQ(r.str(), "r1");
    EXPECT_EQ(Work.RegPool[1].InUse, 1);
    EXPECT_NE(l.str(), "r1");
    EXPECT_EQ(node->Right, nullptr);
    DisposeExpression(node);
}

TEST(RegImmOperands, AnImmediateRewrittenSinceIsNotReused)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    // x := 5; y := -x: the register no longer holds 5
    Emit({"mov.w|#1|r5", "mov.w|#5|r1", "mov.w|r1|@(-6,fp)", "neg.w|r1|", "mov.w|r1|@(-8,fp)"});
    TExprNode* node = nullptr;
    NewExprNode(node);
    node->Op = tkPlus;
    MakeIntegerConst(node->Left, 300);
    MakeIntegerConst(node->Right, 5);
    node->ExprType = Work.IntegerType;
    TOperandText r;
    TOperandText l;
    ASSERT_EQ(s.Run([&] { CompileRegImmOperands(node, Work.IntegerType, r, l); }), 0);
    // neg.w changed r1 after the immediate was loaded, so 5 must be loaded into a different
    // register.
    EXPECT_NE(r.str(), "r1");
    DisposeExpression(node);
}

// --------------------------------------------------- register writes

struct WriteCase {
    const char* line;
    const char* reg;
    bool writes;
};

TEST(LineWritesRegister, ByInstructionForm)
{
    // The destination is the last operand of two-operand forms and the only operand of neg, extu
    // and not. Comparisons and bit tests write nothing. A register used as an address or a source
    // is only read. A bsr counts as writing r4.
    const WriteCase cases[] = {
        {"mov.w|@(-2,fp)|r1", "r1", true},   {"mov.w|r1|@(-2,fp)", "r1", false},
        {"add.l|fp|r1", "r1", true},         {"cmp.w|#0|r1", "r1", false},
        {"btst|#3|r1", "r1", false},         {"neg.w|r1|", "r1", true},
        {"extu.w|r1|", "r1", true},          {"not.b|r1|", "r1", true},
        {"bsr|\\mul|", "r4", true},          {"mov.w|@r1|r2", "r1", false},
        {"mov.w|r2|r1", "r2", false},
    };
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    for (const WriteCase& c : cases) {
        Work.LineCount = 0;
        Emit({c.line});
        EXPECT_EQ(LineWritesRegister(0, c.reg), c.writes) << c.line << " " << c.reg;
    }
}

// ------------------------------------------------------ WITH reloads

TEST(ReloadWithBase, AfterACallTheBaseComesBackFromItsSlot)
{
    AccessSession s("I");
    ASSERT_EQ(s.SetupError(), 0);
    // Two WITH bases are set up: r4 saved at -12 and r5 at -16, both relative to fp.
    Work.WithBaseCount = 2;
    Work.WithBases[0] = TWithBase{"r4", -12};
    Work.WithBases[1] = TWithBase{"r5", -16};
    Emit({"mov.l|r4|@(-12,fp)", "bsr|P.3|"});
    // After the call, r4 and r5 each come back from their slots. fp is not a WITH base and
    // produces no line.
    ReloadWithBase("r4");
    ReloadWithBase("r5");
    ReloadWithBase("r5");   // written by the reload just made
    ReloadWithBase("fp");
    EXPECT_EQ(BufferedLines(), (Lines{"|mov.l|r4|@(-12,fp)", "|bsr|P.3|", "|mov.l|@(-12,fp)|r4",
                                      "|mov.l|@(-16,fp)|r5"}));
    Emit({"mov.l|r3|@-sp", "bsr|P.3|"});
    // r3 is not a WITH base, yet the call may have changed it, so the reload fails with
    // ecNoWithBase.
    EXPECT_EQ(s.Run([] { ReloadWithBase("r3"); }), ecNoWithBase);
    // With only a push and no call in the buffer, r4 is not reloaded, and the count stays at one
    // line.
    Work.LineCount = 0;
    Emit({"mov.l|r4|@-sp"});
    ReloadWithBase("r4");
    EXPECT_EQ(Work.LineCount, 1);
}

// ---------------------------------------------------- cache entries

struct StoreCase {
    const char* name;
    Lines lines;            // after X's entry was given @(-6,r0)
    const char* text;       // the text stored for I through r0
    Lines entries;          // the cache's texts afterwards
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

class CacheTextStore : public ::testing::TestWithParam<StoreCase> {};

// Entry 0 says X is at @(-6,r0); the new entry 1 (I's) is given a text
// through r0: entry 0 stays only while no line wrote r0 after its last use.
TEST_P(CacheTextStore, DropsOlderEntriesOfARewrittenRegister)
{
    const StoreCase& c = GetParam();
    AccessSession s("X; I");
    ASSERT_EQ(s.SetupError(), 0);
    TExprNode* x = s.Next();
    TOperandText text;
    // X's entry is given a text through r0 by hand before any lines. The lookup has to create the
    // entry for this assignment to land.
    Work.AddrRegCache[AddrCacheFind(AddrCacheLookup(x, text))].Text = "@(-6,r0)";
    DisposeExpression(x);
    Emit(c.lines);
    TExprNode* i = s.Next();
    AddrCacheStore(AddrCacheFind(AddrCacheLookup(i, text)), c.text, "r0");
    Lines entries;
    // Only entries that still hold a tree count. A dropped entry's Text is not checked.
    for (const TAddrCacheEntry& entry : Work.AddrRegCache)
        if (entry.Tree != nullptr)
            entries.push_back(entry.Text.str());
    EXPECT_EQ(entries, c.entries);
    DisposeExpression(i);
}

// Case "rewritten": r0 is loaded again after X's last use, so X's entry is dropped. Case "still
// used": X's text is read after the r0 load, so both entries stay. Case "history gone": no
// buffered line shows r0, and X's entry is dropped.
INSTANTIATE_TEST_SUITE_P(Cache, CacheTextStore, ::testing::Values(
    StoreCase{"rewritten", {"mov.w|@(-6,r0)|r1", "mov.l|@(-104,fp)|r0", "mov.w|#1|r2"}, "@r0", {"@r0"}},
    StoreCase{"still used", {"mov.l|@(-8,fp)|r0", "mov.w|@(-6,r0)|r1", "mov.w|#1|r2"}, "@(2,r0)",
              {"@(-6,r0)", "@(2,r0)"}},
    StoreCase{"history gone", {"mov.w|#1|r2"}, "@(2,r0)", {"@(2,r0)"}}
));

TEST(TakeResultFromR0, TheCallBecomesRegisterR0)
{
    AccessSession s("X");
    ASSERT_EQ(s.SetupError(), 0);
    TExprNode* x = s.Next();
    TOperandText text;
    // Compiling X leaves cache entry 0 holding a base in r0.
    ASSERT_EQ(s.Run([&] { CompileDesignator(x, text); }), 0);
    ASSERT_EQ(text.str(), "@(-6,r0)");
    TExprNode* call = nullptr;
    NewExprNode(call);
    call->IsLeaf = 1;
    call->Mode = omCall;
    call->ExprType = Work.IntegerType;
    // The call's leaf becomes a register leaf that keeps its type. Cache entry 0, which relied on
    // r0, is emptied, and r0 is marked in use for the result.
    TakeResultFromR0(call);
    EXPECT_EQ(call->Mode, omRegister);
    EXPECT_EQ(call->ExprType, Work.IntegerType);
    EXPECT_EQ(Work.AddrRegCache[0].Tree, nullptr);
    EXPECT_EQ(Work.RegPool[0].InUse, 1);
    DisposeExpression(call);
}

}  // namespace
