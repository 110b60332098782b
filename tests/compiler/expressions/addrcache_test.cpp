// The address-register cache: lookup and match, constant differences and
// names, texts for a wanted address, invalidation and eviction.

#include <string>

#include "../frame/emit_fixture.h"
#include "addrcache.h"
#include "exprtree.h"

namespace {

using AddrCacheTest = EmitFixture;

// MakeIntegerConst fills in the node, which starts out null.
TExprNode* Int(std::int32_t value)
{
    TExprNode* node = nullptr;
    MakeIntegerConst(node, value);
    return node;
}

// Pending holds the node's flag bits; the shift cases pass ufNegate through it.
TExprNode* Op(TToken op, TExprNode* left, TExprNode* right, TByte pending = 0)
{
    TExprNode* node = nullptr;
    NewExprNode(node);
    node->Op = op;
    node->Left = left;
    node->Right = right;
    node->Pending = pending;
    return node;
}

// Offset is the displacement expression of this link; Indirect, when set, is the next link,
// reached through the value this one holds.
TExprNode* Leaf(TOperandMode mode, const char* name, int level, TExprNode* offset = nullptr,
                TExprNode* indirect = nullptr)
{
    TExprNode* node = nullptr;
    NewExprNode(node);
    node->IsLeaf = 1;
    node->Mode = mode;
    node->Name = name;
    node->Level = level;
    node->Offset = offset;
    node->Indirect = indirect;
    return node;
}

// Locals of a routine at level 2: i at -2, and a[...] with the offset given.
TExprNode* I() { return Leaf(omVariable, "I", 2, Int(-2)); }
// A level-2 local A, indexed by whatever offset expression the caller builds.
TExprNode* A(TExprNode* offset) { return Leaf(omVariable, "A", 2, offset); }
// A pointer at -4 and a field of what it points to.
TExprNode* Deref(const char* name, std::int32_t field)
{
    // The outer leaf is the pointer; the inner leaf's constant offset is the field within what it
    // points to.
    return Leaf(omSymbol, name, 1, nullptr, Leaf(omVariable, "", 0, Int(field)));
}

// P^[i]: the last offset is no constant, so a hit gives the cached text unmoved.
TExprNode* PIndexed() { return Leaf(omSymbol, "P", 1, nullptr, Leaf(omVariable, "", 0, I())); }

// serial is the entry number the lookup returns, text the operand it produced, and hit whether it
// matched.
struct Looked {
    std::uint64_t serial = 0;
    std::string text;
    bool hit = false;
};

// Looks the tree up; the tree is used up either way.
Looked Lookup(TExprNode* tree, bool addressWanted = false)
{
    tree->AddressWanted = addressWanted ? 1 : 0;
    Looked result;
    TOperandText text;
    result.serial = AddrCacheLookup(tree, text);
    result.hit = tree == nullptr;
    result.text = text.str();
    // After a miss the tree is still here and must be freed, since the cache keeps a copy of it
    // and not this tree.
    DisposeExpression(tree);
    return result;
}

// A miss that the code generator then fills with the text it compiled.
int Enter(TExprNode* tree, const char* text)
{
    const Looked miss = Lookup(tree);
    EXPECT_FALSE(miss.hit);
    // The serial leads back to the slot the miss filled; writing Text into that slot is what lets
    // later lookups hit it.
    const int i = AddrCacheFind(miss.serial);
    EXPECT_GE(i, 0);
    if (i >= 0)
        Work.AddrRegCache[i].Text = text;
    return i;
}

// A slot counts as used when its Tree is non-null.
int UsedEntries()
{
    int n = 0;
    for (const TAddrCacheEntry& entry : Work.AddrRegCache)
        n += entry.Tree != nullptr;
    return n;
}

TEST_F(AddrCacheTest, AMissEntersACopyAndTheSameDesignatorHitsIt)
{
    // The first miss goes into slot 0, with no text yet.
    const Looked miss = Lookup(A(Op(tkPlus, Int(-20), I())));
    EXPECT_FALSE(miss.hit);
    EXPECT_TRUE(miss.text.empty());
    ASSERT_EQ(AddrCacheFind(miss.serial), 0);
    EXPECT_NE(Work.AddrRegCache[0].Tree, nullptr);
    Work.AddrRegCache[0].Text = "@(-20,r3)";

    // A tree built anew with the same shape hits, returns the same serial and adds no entry.
    const Looked hit = Lookup(A(Op(tkPlus, Int(-20), I())));
    EXPECT_TRUE(hit.hit);
    EXPECT_EQ(hit.text, "@(-20,r3)");
    EXPECT_EQ(hit.serial, miss.serial);
    EXPECT_EQ(UsedEntries(), 1);

    // Another name and another index variable miss, and take a second slot.
    EXPECT_FALSE(Lookup(Leaf(omVariable, "B", 2, Op(tkPlus, Int(-20), Leaf(omVariable, "J", 2, Int(-4))))).hit);
    EXPECT_EQ(UsedEntries(), 2);
}

// The last offset of the cached designator and of the looked-up one, the
// cached text, and the text the lookup gives (empty: no match).
struct ShiftCase {
    const char* name;
    TExprNode* (*cached)();
    TExprNode* (*looked)();
    const char* text;
    const char* expected;
};

// Worked cases: 4+i cached as @(0,r3) and looked up as 5+i differ by 1, giving @(1,r3); 6-i to 8-i
// moves by +2; i-4 to i-6 moves by -2; the constant 8 to 4 moves @(4,r3) by -4, down to @r3.
const ShiftCase ShiftCases[] = {
    {"sum with the constant on the left", [] { return Op(tkPlus, Int(4), I()); },
     [] { return Op(tkPlus, Int(5), I()); }, "@(0,r3)", "@(1,r3)"},
    {"sum with the constant on the right", [] { return Op(tkPlus, I(), Int(4)); },
     [] { return Op(tkPlus, I(), Int(10)); }, "@(-2,r3)", "@(4,r3)"},
    {"constant minus x", [] { return Op(tkMinus, Int(6), I()); },
     [] { return Op(tkMinus, Int(8), I()); }, "@r2", "@(2,r2)"},
    {"x minus a constant moves the other way", [] { return Op(tkMinus, I(), Int(4)); },
     [] { return Op(tkMinus, I(), Int(6)); }, "@(0,r3)", "@(-2,r3)"},
    {"two constants", [] { return Int(8); }, [] { return Int(4); }, "@(4,r3)", "@r3"},
    {"a missing offset is 0", [] { return static_cast<TExprNode*>(nullptr); }, [] { return Int(6); }, "@r2",
     "@(6,r2)"},
    {"the same sum", [] { return Op(tkPlus, Int(4), I()); }, [] { return Op(tkPlus, Int(4), I()); },
     "@(A+2,r5)", "@(A+2,r5)"},
    {"a product is no displacement", [] { return Op(tkStar, Int(2), I()); },
     [] { return Op(tkStar, Int(3), I()); }, "@r3", ""},
    {"a negated sum is no displacement", [] { return Op(tkPlus, Int(4), I(), ufNegate); },
     [] { return Op(tkPlus, Int(5), I(), ufNegate); }, "@r3", ""},
    {"other variable parts", [] { return Op(tkPlus, Int(4), I()); },
     [] { return Op(tkPlus, Int(4), Leaf(omVariable, "J", 2, Int(-4))); }, "@r3", ""},
    {"other operators", [] { return Op(tkPlus, I(), Int(4)); }, [] { return Op(tkMinus, I(), Int(4)); },
     "@r3", ""},
};

TEST_F(AddrCacheTest, ALastOffsetAConstantAwayMovesTheText)
{
    for (const ShiftCase& c : ShiftCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty cache, so its entry is the only one.
        FlushAddressCache();
        // Reached through a pointer, so the offset is that of the last link.
        const int i = Enter(Leaf(omVariable, "", 2, Int(-4), Leaf(omVariable, "", 0, c.cached())), c.text);
        const Looked looked = Lookup(Leaf(omVariable, "", 2, Int(-4), Leaf(omVariable, "", 0, c.looked())));
        // An empty expected text means a miss.
        EXPECT_EQ(looked.hit, *c.expected != '\0');
        EXPECT_EQ(looked.text, c.expected);
        if (!looked.hit)
            continue;
        // The entry now stands for the looked-up designator.
        EXPECT_EQ(Work.AddrRegCache[i].Text, c.expected);
        const Looked again = Lookup(Leaf(omVariable, "", 2, Int(-4), Leaf(omVariable, "", 0, c.looked())));
        EXPECT_EQ(again.text, c.expected);
    }
}

TEST_F(AddrCacheTest, OnlyTheLastLinkMayDifferByAConstant)
{
    Enter(Leaf(omVariable, "", 2, Int(-4), Leaf(omVariable, "", 0, Int(2))), "@(2,r1)");
    // Another outer offset, a missing inner link, parameter mode and level 3 each miss; only the
    // inner constant 2 changing to 6 hits, giving @(6,r1).
    EXPECT_FALSE(Lookup(Leaf(omVariable, "", 2, Int(-6), Leaf(omVariable, "", 0, Int(2)))).hit);
    EXPECT_FALSE(Lookup(Leaf(omVariable, "", 2, Int(-4))).hit);
    EXPECT_FALSE(Lookup(Leaf(omParameter, "", 2, Int(-4), Leaf(omVariable, "", 0, Int(2)))).hit);
    EXPECT_FALSE(Lookup(Leaf(omVariable, "", 3, Int(-4), Leaf(omVariable, "", 0, Int(2)))).hit);
    EXPECT_EQ(Lookup(Leaf(omVariable, "", 2, Int(-4), Leaf(omVariable, "", 0, Int(6)))).text, "@(6,r1)");
}

// MovedAddressText adds d to the displacement and folds constants ("2+A+3" gives A+5). A zero
// result drops the parentheses, a bare register becomes a memory operand, and 2147483647+1 wraps
// to -2147483648.
TEST_F(AddrCacheTest, MovedTexts)
{
    const struct {
        const char* text;
        std::int32_t d;
        const char* moved;
    } cases[] = {
        {"@(4,r3)", -4, "@r3"},
        {"@(A+2,r5)", 4, "@(A+6,r5)"},
        {"@(A-4,r3)", 4, "@(A,r3)"},
        {"@(B+-4,r3)", 2, "@(B-2,r3)"},
        {"@(-20,fp)", 2, "@(-18,fp)"},
        {"@(\\stack-17,r2)", 5, "@(\\stack-12,r2)"},
        {"@(2+A+3,r1)", 0, "@(A+5,r1)"},
        {"@r2", 6, "@(6,r2)"},
        {"@r2", 0, "@r2"},
        {"r3", 4, "@(4,r3)"},
        {"@(2147483647,r1)", 1, "@(-2147483648,r1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MovedAddressText(c.text, c.d), c.moved);
    }
}

TEST_F(AddrCacheTest, AdjustingClearsTheWantedAddressAndRefusesACutText)
{
    TExprNode* tree = A(Int(-20));
    const int i = Enter(tree, "r3");
    // The entry holds r3 and has its address wanted.
    Work.AddrRegCache[i].Tree->AddressWanted = 1;
    // Moving it by -2 makes the memory operand @(-2,r3) and clears AddressWanted.
    EXPECT_TRUE(AddrCacheAdjust(-2, i));
    EXPECT_EQ(Work.AddrRegCache[i].Text, "@(-2,r3)");
    EXPECT_EQ(Work.AddrRegCache[i].Tree->AddressWanted, 0);

    Work.AddrRegCache[i].Text = "@(ABCDEFGHIJKLMNOPQRSTUVW.12345678+2,r3)";
    // The symbolic displacement +2 moves by -100000, giving -99998.
    EXPECT_TRUE(AddrCacheAdjust(-100000, i));
    EXPECT_EQ(Work.AddrRegCache[i].Text, "@(ABCDEFGHIJKLMNOPQRSTUVW.12345678-99998,r3)");

    const std::string full = "@(" + std::string(39, 'A') + "+2,r3)";
    Work.AddrRegCache[i].Text = full;
    // With a 39-letter name the moved text would be cut, so the adjustment returns false and the
    // text stays as it was.
    EXPECT_FALSE(AddrCacheAdjust(-100000, i));
    EXPECT_EQ(Work.AddrRegCache[i].Text, full);
}

// Two objects known by their own names at one level share the register
// that holds their common offset part.
TEST_F(AddrCacheTest, ASameLevelNameTakesOverTheText)
{
    // A and B at level 1 share 4+i and 6+i: B's lookup hits with @(B+6,r3), and the entry is
    // renamed B; C at level 2 misses.
    Enter(Leaf(omSymbol, "A", 1, Op(tkPlus, Int(4), I())), "@(A+4,r3)");
    const Looked b = Lookup(Leaf(omSymbol, "B", 1, Op(tkPlus, Int(6), I())));
    EXPECT_TRUE(b.hit);
    EXPECT_EQ(b.text, "@(B+6,r3)");
    EXPECT_EQ(Work.AddrRegCache[0].Tree->Name, "B");
    EXPECT_FALSE(Lookup(Leaf(omSymbol, "C", 2, Op(tkPlus, Int(6), I()))).hit);

    // With Work.StackText set, level-1 variables X and Y share in the same way; it is cleared at
    // the end so that later tests do not see it.
    Work.StackText = "h'00ffef00'";
    Enter(Leaf(omVariable, "X", 1, Op(tkPlus, Int(2), I())), "@(X+2,r4)");
    EXPECT_EQ(Lookup(Leaf(omVariable, "Y", 1, Op(tkPlus, Int(2), I()))).text, "@(Y+2,r4)");
    Work.StackText.clear();
}

TEST_F(AddrCacheTest, ANameIsNotCarriedOverWhereTheTextDoesNotStartWithIt)
{
    // P^.f: the register holds P's value, which Q does not share.
    Enter(Deref("P", 4), "@(4,r0)");
    // The text "@(4,r0)" does not begin with P, so Q gets no hit and the text is kept; P with
    // field 6 still moves to @(6,r0).
    EXPECT_FALSE(Lookup(Deref("Q", 4)).hit);
    EXPECT_EQ(Work.AddrRegCache[0].Text, "@(4,r0)");
    EXPECT_EQ(Lookup(Deref("P", 6)).text, "@(6,r0)");

    // A field through the WITH base in r4, named by that base.
    FlushAddressCache();
    Enter(Leaf(omSymbol, "r4", 1, Op(tkPlus, Int(2), I())), "@(2,r4)");
    // A base named r4 does not begin the text "@(2,r4)", so r5 gets no hit.
    EXPECT_FALSE(Lookup(Leaf(omSymbol, "r5", 1, Op(tkPlus, Int(2), I()))).hit);
    EXPECT_EQ(Work.AddrRegCache[0].Text, "@(2,r4)");
}

TEST_F(AddrCacheTest, LabelsOfOneNameFromOtherDeclarationsAreOtherObjects)
{
    TExprNode* t = Leaf(omLabel, "T", 2, Op(tkPlus, Int(0), I()));
    // DeclNumber tells apart labels that share the name T.
    t->DeclNumber = 12;
    Enter(t, "@(T.12,r2)");
    TExprNode* other = Leaf(omLabel, "T", 2, Op(tkPlus, Int(0), I()));
    other->DeclNumber = 30;
    EXPECT_FALSE(Lookup(other).hit);
}

TEST_F(AddrCacheTest, AWantedAddressComesFromTheCachedText)
{
    const struct {
        const char* cached;
        bool wanted;
        const char* text;
        const char* lines;
    } cases[] = {
        {"@r2", true, "r2", ""},
        {"@(4,r2)", true, "r0", "|lea|@(4,r2)|r0\n"},
        {"@(-6,fp)", true, "r0", "|lea|@(-6,fp)|r0\n"},
        {"@(4,r2)", false, "@(4,r2)", ""},
        {"r3", true, "r3", ""},
        {"r3", false, "@r3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cached) + (c.wanted ? " address" : " value"));
        FlushAddressCache();
        // The pool and line buffer start fresh for each case so Buffered shows only that case's
        // lea; with r2 and r3 in use, the lea is expected to load r0.
        ClearRegisterPool();
        Work.LineCount = 0;
        Work.RegPool[2].InUse = Work.RegPool[3].InUse = 1;
        Enter(PIndexed(), c.cached);
        EXPECT_EQ(Lookup(PIndexed(), c.wanted).text, c.text);
        EXPECT_EQ(Buffered(), c.lines);
    }
}

TEST_F(AddrCacheTest, ASeventhDesignatorEvictsTheOldest)
{
    TOperandText reg;
    // WorkRegisters entries, each with a freshly allocated register as "@rN".
    for (int n = 0; n < WorkRegisters; ++n) {
        const std::string name = "L" + std::to_string(n);
        AllocRegister(reg);
        Enter(Leaf(omLabel, name.c_str(), 1, nullptr, Leaf(omVariable, "", 0, I())), ("@" + reg.str()).c_str());
    }
    // One more designator than WorkRegisters misses and evicts the oldest entry (L0), freeing r0.
    // The rest move one slot toward the front, so slot 0 holds L1 with @r1 and the new entry is in
    // the last slot.
    const Looked seventh = Lookup(Leaf(omLabel, "L6", 1, nullptr, Leaf(omVariable, "", 0, I())));
    EXPECT_FALSE(seventh.hit);
    EXPECT_EQ(AddrCacheFind(seventh.serial), WorkRegisters - 1);
    EXPECT_EQ(Work.AddrRegCache[0].Text, "@r1");
    EXPECT_EQ(Work.RegPool[0].InUse, 0);
    EXPECT_EQ(Work.AddrRegCache[0].Tree->Name, "L1");
}

// The code that made an entry finds it again by its serial number even
// when other entries went in between; a freed entry's number finds nothing,
// also when a new entry takes its place.
TEST_F(AddrCacheTest, AnEntryIsFoundAgainByItsSerialNumber)
{
    const Looked first = Lookup(Deref("P", 0));
    Work.AddrRegCache[0].Text = "@r0";
    const Looked second = Lookup(Deref("Q", 0));
    EXPECT_EQ(AddrCacheFind(second.serial), 1);
    // Evicting slot 0 drops the first serial; the second entry moves to slot 0 and is still found
    // by its serial.
    EvictCacheEntry(0);
    EXPECT_EQ(AddrCacheFind(first.serial), -1);
    EXPECT_EQ(AddrCacheFind(second.serial), 0);
    AddrCacheRemove(0);
    // The new entry in slot 0 gets a fresh serial that neither freed entry had; serial 0 is never
    // found.
    const Looked third = Lookup(Deref("Q", 0));
    EXPECT_EQ(AddrCacheFind(second.serial), -1);
    EXPECT_EQ(AddrCacheFind(third.serial), 0);
    EXPECT_NE(third.serial, first.serial);
    EXPECT_NE(third.serial, second.serial);
    EXPECT_EQ(AddrCacheFind(0), -1);
}

// An entry whose maker has not filled its text in reaches nothing yet.
TEST_F(AddrCacheTest, AnEntryWithoutTextIsNoHit)
{
    Lookup(Deref("P", 0));
    // The first entry was never given text, so the same designator misses again and makes a second
    // entry.
    const Looked again = Lookup(Deref("P", 0));
    EXPECT_FALSE(again.hit);
    EXPECT_EQ(UsedEntries(), 2);
}

TEST_F(AddrCacheTest, EvictionLeavesALockedRegisterAlone)
{
    // r3 is in use and locked.
    Work.RegPool[3] = TRegSlot{1, 1};
    Enter(Deref("P", 4), "@(4,r3)");
    // Evicting the entry empties the slot but leaves the locked r3's pool slot unchanged.
    EvictCacheEntry(0);
    EXPECT_EQ(UsedEntries(), 0);
    EXPECT_EQ(Work.RegPool[3].InUse, 1);
    EXPECT_EQ(Work.RegPool[3].Locked, 1);

    // All taken, the only cached register locked: nothing to be had.
    for (int n = 0; n < WorkRegisters; ++n)
        Work.RegPool[n].InUse = 1;
    Enter(Deref("P", 4), "@(4,r3)");
    TOperandText reg;
    // With every register in use and the only cached one locked, allocation fails with
    // ecNestingTooDeep.
    EXPECT_EQ(ErrorOf([&] { AllocRegister(reg); }), ecNestingTooDeep);
    EXPECT_EQ(Work.RegPool[3].Locked, 1);
}

TEST_F(AddrCacheTest, EvictingARegisterEvictsEveryEntryThatNamesIt)
{
    Work.RegPool[4].InUse = Work.RegPool[1].InUse = 1;
    Enter(Deref("P", 2), "@(2,r4)");
    Enter(Deref("Q", 0), "@r1");
    Enter(Deref("R", 0), "@r4");
    // Both entries that name r4 ("@(2,r4)" and "@r4") go and r4 is freed; the r1 entry and r1
    // stay.
    EvictRegisterFromCache(4);
    EXPECT_EQ(UsedEntries(), 1);
    EXPECT_EQ(Work.AddrRegCache[0].Text, "@r1");
    EXPECT_EQ(Work.RegPool[4].InUse, 0);
    EXPECT_EQ(Work.RegPool[1].InUse, 1);
}

TEST_F(AddrCacheTest, ChangingAVariableRemovesTheEntriesThatDependOnIt)
{
    Work.RegPool[3].InUse = Work.RegPool[1].InUse = 1;
    Enter(A(Op(tkPlus, Int(-20), I())), "@(-20,r3)");
    Enter(I(), "@(-2,fp)");
    Enter(Leaf(omVariable, "", 2, Int(-8), Leaf(omVariable, "", 0, I())), "@r1");

    TExprNode* element = A(Op(tkPlus, Int(-20), I()));
    // Storing to a[i] changes neither i nor the pointer, so all three entries stay.
    AddrCacheInvalidate(element);       // a[i] := ... keeps a[i]
    DisposeExpression(element);
    EXPECT_EQ(UsedEntries(), 3);

    TExprNode* i = I();
    // Storing to i removes the entries whose trees use i as an index; i's own entry, "@(-2,fp)",
    // stays.
    AddrCacheInvalidate(i);
    DisposeExpression(i);
    EXPECT_EQ(UsedEntries(), 1);
    EXPECT_EQ(Work.AddrRegCache[0].Text, "@(-2,fp)");
    EXPECT_EQ(Work.RegPool[3].InUse, 1);        // removal gives no register back
}

// A free entry among the used ones hides nothing behind it.
TEST_F(AddrCacheTest, InvalidationLooksPastAFreeEntry)
{
    Enter(Deref("P", 0), "@r0");
    Enter(A(Op(tkPlus, Int(-20), I())), "@(-20,r3)");
    // Slot 0 is emptied by hand in front of the used a[i] entry in slot 1; invalidating i must
    // still reach it.
    DisposeExpression(Work.AddrRegCache[0].Tree);
    Work.AddrRegCache[0].Text.clear();
    TExprNode* i = I();
    AddrCacheInvalidate(i);
    DisposeExpression(i);
    EXPECT_EQ(UsedEntries(), 0);
}

} // namespace
