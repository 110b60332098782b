// Symbol trees of the scope levels: insertion, lookup through WITH scopes and
// scope levels, duplicate names and the bound of the level tables.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "driver.h"
#include "errors.h"
#include "message.h"
#include "symbols.h"
#include "workdef.h"

namespace {

// The number of the compile error the action raises; -1 when it raises none.
int ErrorNumberOf(const std::function<void()>& action)
{
    // Set up before the action runs, so the message that goes with a raised compile error is
    // recorded here; the error number is then read from the text of the last message recorded.
    MessageRecorder recorder;
    try {
        action();
    } catch (const tokeninvalid&) {
        // A tokeninvalid thrown with no message recorded counts as 0, which keeps it apart from
        // -1, the result when the action returns normally.
        if (recorder.messages().empty())
            return 0;
        return ErrorNumberIn(recorder.messages().back().text);
    }
    return -1;
}

// Each test starts at scope level 0 with every symbol tree, type list and WITH scope empty, no
// WITH scope counted and no file open. TearDown hands whatever the trees and lists hold to
// ReleaseCompilation, so the tests free nothing they entered.
class SymbolTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        Work.FileDepth = -1;
        Work.OutputFile = nullptr;
        Work.LineCount = 0;
        Work.SymbolTrees.fill(nullptr);
        Work.TypeLists.fill(nullptr);
        Work.WithScopes.fill(nullptr);
        Work.WithCount = 0;
        Work.ScopeLevel = 0;
    }

    void TearDown() override { ReleaseCompilation(); }

    // Builds a symbol through NewSymbol without putting it in any tree; the WITH-scope test
    // inserts such symbols into Work.WithScopes itself.
    static TSymbol* Make(std::string_view name, TSymbolKind kind)
    {
        TSymbol* symbol = nullptr;
        NewSymbol(symbol);
        symbol->Name = name;
        symbol->Kind = kind;
        return symbol;
    }

    // Inserts into the tree of the level given, whatever Work.ScopeLevel is, and returns the
    // symbol, which the tree then holds.
    static TSymbol* Enter(int level, std::string_view name, TSymbolKind kind)
    {
        // A symbol the tree refuses stays the caller's: here it is freed.
        std::unique_ptr<TSymbol> symbol(Make(name, kind));
        InsertSymbol(Work.SymbolTrees[level], symbol.get());
        // Reached only when InsertSymbol returns; if it throws, as for a duplicate name, the
        // unique_ptr still owns the symbol.
        return symbol.release();
    }

    // LookupIdentifier takes the name from Work.TokenName rather than from an argument, so the
    // name is stored there first.
    static TSymbol* Lookup(std::string_view name, TSymbolKinds kinds)
    {
        Work.TokenName = name;
        return LookupIdentifier(kinds);
    }
};

// A left, node, right walk, so a well-formed search tree yields its names in sorted order.
void InOrder(const TSymbol* node, std::vector<std::string>& names)
{
    if (node == nullptr)
        return;
    InOrder(node->Left, names);
    names.push_back(node->Name.str());
    InOrder(node->Right, names);
}

// NewTypeDesc puts the new record at the head of the list for the current scope level: with
// ScopeLevel 2, second heads TypeLists[2], its Next is first, and level 1's list stays empty.
TEST_F(SymbolTables, FreshRecordsAreZeroFilled)
{
    TSymbol* symbol = nullptr;
    NewSymbol(symbol);
    const std::unique_ptr<TSymbol> owner(symbol);
    EXPECT_EQ(symbol->Kind, skType);
    EXPECT_EQ(symbol->Level, 0);
    EXPECT_TRUE(symbol->Name.empty());
    EXPECT_EQ(symbol->SymType, nullptr);
    EXPECT_EQ(symbol->InTree, 0);

    Work.ScopeLevel = 2;
    TTypeDesc* first = nullptr;
    TTypeDesc* second = nullptr;
    NewTypeDesc(first);
    NewTypeDesc(second);
    EXPECT_EQ(first->Kind, tyChar);
    EXPECT_EQ(first->Size, 0);
    EXPECT_EQ(Work.TypeLists[2], second);   // newest first
    EXPECT_EQ(second->Next, first);
    EXPECT_EQ(first->Next, nullptr);
    EXPECT_EQ(Work.TypeLists[1], nullptr);
}

TEST(CompareNames, OrdersAsUnsignedBytesWithShorterPrefixFirst)
{
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"A", "A", 0},
        {"A", "B", -1},
        {"AB", "A", 1},             // a prefix is smaller
        {"", "A", -1},
        {"Z", "\x81" "A", -1},      // bytes compare unsigned: 0x81 > 'Z'
        {std::string(28, 'X') + "A", std::string(28, 'X') + "B", 0},   // 28 significant bytes
    };
    for (const Case& c : cases) {
        // Only the sign of the result is checked, so it is reduced to -1, 0 or 1 before the
        // comparison.
        const int order = CompareNames(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// Inserting M, C, X, A, E, Z, MM in that order makes M the root with children C and X; MM sorts
// after M and before X, so it ends up as X's left child.
TEST_F(SymbolTables, InsertBuildsASearchTreeAndMarksItsNodes)
{
    for (std::string_view name : {"M", "C", "X", "A", "E", "Z", "MM"})
        Enter(1, name, skVariable);
    const TSymbol* root = Work.SymbolTrees[1];
    EXPECT_EQ(root->Name, "M");
    EXPECT_EQ(root->Left->Name, "C");
    EXPECT_EQ(root->Right->Name, "X");
    EXPECT_EQ(root->Right->Left->Name, "MM");
    EXPECT_EQ(root->InTree, 1);
    std::vector<std::string> names;
    InOrder(root, names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "E", "M", "MM", "X", "Z"}));
}

TEST_F(SymbolTables, DuplicateNameInOneTreeIsError43)
{
    Enter(1, "COUNT", skVariable);
    Enter(1, "LIMIT", skConstant);
    EXPECT_EQ(ErrorNumberOf([] { Enter(1, "COUNT", skConstant); }), 43);
    // The same name at another level only hides the outer one.
    EXPECT_EQ(ErrorNumberOf([] { Enter(2, "COUNT", skVariable); }), -1);
    // Names agreeing in their first 28 bytes are the same name.
    Enter(1, std::string(28, 'L') + "ONG", skVariable);
    EXPECT_EQ(ErrorNumberOf([] { Enter(1, std::string(28, 'L') + "ONGER", skVariable); }), 43);
}

// A lookup from level 3 goes down through levels 2, 1 and 0, finding WORD at 0 and TOTAL at 1 and
// setting Used to 1 on each match.
TEST_F(SymbolTables, LookupSearchesFromTheCurrentLevelDownAndMarksUse)
{
    TSymbol* outer = Enter(0, "WORD", skType);
    TSymbol* global = Enter(1, "TOTAL", skVariable);
    Work.ScopeLevel = 3;

    EXPECT_EQ(Lookup("WORD", KindsTypeName), outer);
    EXPECT_EQ(outer->Used, 1);
    EXPECT_EQ(Lookup("TOTAL", KindsFactor), global);
    EXPECT_EQ(global->Used, 1);
    EXPECT_EQ(Lookup("MISSING", AnyKind), nullptr);

    // A level above the current one is not searched.
    Work.ScopeLevel = 0;
    EXPECT_EQ(Lookup("TOTAL", AnyKind), nullptr);
    // Once level 0 has closed too, nothing is found.
    Work.ScopeLevel = -1;
    EXPECT_EQ(Lookup("WORD", AnyKind), nullptr);
}

// At level 2 the variable INTEGER hides the type INTEGER at level 0: a lookup for a type name
// returns nullptr instead of going on down, and the type is not marked as used. From level 1,
// level 2 is no longer searched.
TEST_F(SymbolTables, NearestDeclarationDecidesEvenOfAnUnwantedKind)
{
    TSymbol* typeName = Enter(0, "INTEGER", skType);
    TSymbol* local = Enter(2, "INTEGER", skVariable);
    Work.ScopeLevel = 2;

    EXPECT_EQ(Lookup("INTEGER", KindsTypeName), nullptr);
    EXPECT_EQ(typeName->Used, 0);
    EXPECT_EQ(Lookup("INTEGER", KindsFactor), local);

    Work.ScopeLevel = 1;
    EXPECT_EQ(Lookup("INTEGER", KindsTypeName), typeName);
}

// The WITH scopes are searched from index WithCount-1 down to 0 before any scope level, so
// lowering WithCount removes the newer scopes from the search.
TEST_F(SymbolTables, WithScopesComeFirstNewestFirstWithoutMarkingUse)
{
    TSymbol* variable = Enter(1, "X", skVariable);
    Enter(1, "T", skType);
    TSymbol* olderField = Make("X", skField);
    TSymbol* newerField = Make("X", skField);
    TSymbol* fieldT = Make("T", skField);
    InsertSymbol(Work.WithScopes[0], olderField);
    InsertSymbol(Work.WithScopes[1], newerField);
    InsertSymbol(Work.WithScopes[1], fieldT);
    Work.WithCount = 2;
    Work.ScopeLevel = 1;

    EXPECT_EQ(Lookup("X", KindsFactor), newerField);
    EXPECT_EQ(newerField->Used, 0);
    EXPECT_EQ(variable->Used, 0);

    // A field where a type is wanted: the WITH match is ignored and the
    // scope levels decide.
    TSymbol* typeT = Lookup("T", KindsTypeName);
    ASSERT_NE(typeT, nullptr);
    EXPECT_EQ(typeT->Kind, skType);
    EXPECT_EQ(LookupWithScopes(KindsTypeName, "T"), nullptr);

    Work.WithCount = 1;
    EXPECT_EQ(Lookup("X", KindsFactor), olderField);
    Work.WithCount = 0;
    EXPECT_EQ(Lookup("X", KindsFactor), variable);
}

// The conditional symbol is stored under a name that begins with a digit, which no Pascal
// identifier can do, so it never collides with the constant DEBUG.
TEST_F(SymbolTables, ConditionalSymbolsNeverMeetIdentifiers)
{
    TSymbol* flag = Enter(0, "0DEBUG", skVariable);
    Enter(1, "DEBUG", skConstant);
    Work.ScopeLevel = 1;
    EXPECT_EQ(LookupScopeLevels(KindsCondSymbol, "0DEBUG"), flag);
    EXPECT_EQ(Lookup("DEBUG", KindsFactor)->Kind, skConstant);
}

// The loop raises the level to MaxScopeLevels-1, which is 31 here; one more EnterScopeLevel raises
// error 96 and leaves the level unchanged.
TEST_F(SymbolTables, TheThirtySecondLevelIsTheLastOne)
{
    Work.ScopeLevel = 1;
    while (Work.ScopeLevel < MaxScopeLevels - 1)
        EnterScopeLevel();
    EXPECT_EQ(Work.ScopeLevel, 31);
    Enter(31, "DEEP", skVariable);
    EXPECT_EQ(Lookup("DEEP", AnyKind)->Name, "DEEP");

    EXPECT_EQ(ErrorNumberOf([] { EnterScopeLevel(); }), 96);
    EXPECT_EQ(Work.ScopeLevel, 31);

    // A level raised past the tables by other means is reported, not used.
    Work.ScopeLevel = MaxScopeLevels;
    // Allocating a type record, fetching the current tree and searching the levels each check the
    // level first and raise 96 rather than index past the tables.
    EXPECT_EQ(ErrorNumberOf([] { TTypeDesc* desc = nullptr; NewTypeDesc(desc); }), 96);
    EXPECT_EQ(ErrorNumberOf([] { CurrentScopeTree(); }), 96);
    EXPECT_EQ(ErrorNumberOf([] { LookupScopeLevels(AnyKind, "DEEP"); }), 96);
}

} // namespace
