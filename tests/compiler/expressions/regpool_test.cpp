// The register pool and the parts of the address cache that evict, remove
// and flush entries.

#include "../frame/emit_fixture.h"
#include "exprtree.h"
#include "keepvalue.h"

namespace {

using RegPoolTest = EmitFixture;

// Enters a cached designator (a bare leaf stands for its tree) with a text.
void CacheEntry(int i, const char* text)
{
    NewExprNode(Work.AddrRegCache[i].Tree);
    Work.AddrRegCache[i].Text = text;
}

TEST_F(RegPoolTest, AllocationTakesTheFirstFreeRegister)
{
    TOperandText a, b, c;
    AllocRegister(a);
    AllocRegister(b);
    AllocRegister(c);
    EXPECT_EQ(a, "r0");
    EXPECT_EQ(b, "r1");
    EXPECT_EQ(c, "r2");
    ReleaseRegister("r1");
    AllocRegister(b);
    EXPECT_EQ(b, "r1");
}

TEST_F(RegPoolTest, LockedRegistersAndWithBasesAreNotHandedOut)
{
    LockRegister("r0");
    Work.WithBases[0].BaseText = "r1";
    Work.WithBaseCount = 1;
    TOperandText reg;
    AllocRegister(reg);
    EXPECT_EQ(reg, "r2");
    UnlockRegister("r0");
    AllocRegister(reg);
    EXPECT_EQ(reg, "r0");
}

TEST_F(RegPoolTest, WithAllRegistersTakenAnAllocationEvictsTheOldestCacheEntry)
{
    TOperandText reg;
    for (int i = 0; i < WorkRegisters; ++i)
        AllocRegister(reg);
    CacheEntry(0, "@(4,r3)");
    CacheEntry(1, "@r5");
    AllocRegister(reg);
    EXPECT_EQ(reg, "r3");
    EXPECT_EQ(Work.AddrRegCache[0].Text, "@r5");
    EXPECT_EQ(Work.AddrRegCache[1].Tree, nullptr);
}

// With every register taken, an allocation takes back a register whose
// readers are done (a finished pointer link, or a flushed cache entry's
// register released by its reader), but never one a reader still holds.
TEST_F(RegPoolTest, AnAllocationThatWouldFailTakesBackIdleRegisters)
{
    TOperandText reg;
    for (int i = 0; i < WorkRegisters; ++i)
        AllocRegister(reg);
    CacheEntry(0, "@(2,r4)");
    CacheEntry(1, "@r1");
    ReleaseRegister("@(2,r4)");     // its reader is done, the entry keeps it
    MarkRegisterIdle("@(8,r2)");    // a pointer link loaded through r2
    NoteCachedRegisterRead(1);      // a hit hands r1 to a second reader
    ReleaseRegister("@r1");         // the first is done, the second not
    FlushAddressCache();
    EXPECT_EQ(Work.RegPool[4].InUse, 1);    // kept until needed
    AllocRegister(reg);
    EXPECT_EQ(reg, "r2");
    AllocRegister(reg);
    EXPECT_EQ(reg, "r4");
    EXPECT_EQ(ErrorOf([&] { AllocRegister(reg); }), ecNestingTooDeep);
    EXPECT_EQ(Work.RegPool[1].InUse, 1);
}

// A register that a load found in the buffer hands out again is read again.
TEST_F(RegPoolTest, ARegisterMarkedInUseIsNoLongerIdle)
{
    TOperandText reg;
    for (int i = 0; i < WorkRegisters; ++i)
        AllocRegister(reg);
    MarkRegisterIdle("@r3");
    MarkRegisterInUse(3);
    EXPECT_EQ(ErrorOf([&] { AllocRegister(reg); }), ecNestingTooDeep);
}

TEST_F(RegPoolTest, NoFreeRegisterAndNoCacheIsError98)
{
    for (int n = 0; n < WorkRegisters; ++n)
        LockRegister("r" + std::to_string(n));
    TOperandText reg;
    EXPECT_EQ(ErrorOf([&] { AllocRegister(reg); }), ecNestingTooDeep);
    EXPECT_TRUE(reg.empty());
}

// Texts that name no work register leave the pool as it is.
TEST_F(RegPoolTest, TextsOutsideR0ToR5AreNotInThePool)
{
    for (const char* text : {"rx", "r6", "r9", "fp", "sp", "#1", "", "@-sp", "@(4,fp)", "@(A)", "R1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(PoolIndex(text), -1);
        LockRegister(text);
        ReleaseRegister(text);
        for (const TRegSlot& slot : Work.RegPool)
            EXPECT_EQ(slot.Locked, 0);
    }
    EXPECT_EQ(PoolIndex("r5"), 5);
    EXPECT_EQ(PoolIndex("r0l"), 0);
}

// The register of an operand is found in each form a text takes.
TEST_F(RegPoolTest, ReleaseFindsTheRegisterOfEveryOperandForm)
{
    for (const char* text : {"r2", "r2l", "@r2", "@r2+", "@(6,r2)", "@(A+4,r2)"}) {
        SCOPED_TRACE(text);
        Work.RegPool[2] = TRegSlot{1, 1};
        ReleaseRegister(text);
        EXPECT_EQ(Work.RegPool[2].InUse, 0);
        EXPECT_EQ(Work.RegPool[2].Locked, 0);
    }
}

TEST_F(RegPoolTest, ReleasingKeepsARegisterThatACachedTextNames)
{
    TOperandText reg;
    for (int i = 0; i < 4; ++i)
        AllocRegister(reg);
    CacheEntry(0, "@(6,r3)");
    ReleaseRegister("@(2,r3)");
    EXPECT_EQ(Work.RegPool[3].InUse, 1);
    ReleaseRegister("@r2+");
    EXPECT_EQ(Work.RegPool[2].InUse, 0);
    ReleaseRegister("fp");
    ReleaseRegister("#1");
    ReleaseRegister("");
    EXPECT_EQ(Work.RegPool[0].InUse, 1);
}

TEST_F(RegPoolTest, ReleaseUnlockedRegistersKeepsTheLockedOnes)
{
    TOperandText reg;
    AllocRegister(reg);
    AllocRegister(reg);
    LockRegister("r1");
    ReleaseUnlockedRegisters();
    EXPECT_EQ(Work.RegPool[0].InUse, 0);
    EXPECT_EQ(Work.RegPool[1].InUse, 1);
    ClearRegisterPool();
    EXPECT_EQ(Work.RegPool[1].Locked, 0);
}

TEST_F(RegPoolTest, EvictingAndRemovingEntriesKeepsThemPacked)
{
    TOperandText reg;
    for (int i = 0; i < 5; ++i)
        AllocRegister(reg);
    CacheEntry(0, "@r2");
    CacheEntry(1, "@(2,r4)");
    CacheEntry(2, "@r1");
    EvictRegisterFromCache(4);
    EXPECT_EQ(Work.AddrRegCache[1].Text, "@r1");
    EXPECT_EQ(Work.RegPool[4].InUse, 0);
    AddrCacheRemove(0);
    EXPECT_EQ(Work.AddrRegCache[0].Text, "@r1");
    EXPECT_EQ(Work.AddrRegCache[1].Tree, nullptr);
    EXPECT_EQ(Work.RegPool[2].InUse, 1);     // removal gives no register back
}

TEST_F(RegPoolTest, FlushingTheCacheEmptiesItAndKeepsItsRegistersInUse)
{
    TOperandText reg;
    for (int i = 0; i < 4; ++i)
        AllocRegister(reg);
    CacheEntry(0, "@(4,r3)");
    FlushAddressCache();
    EXPECT_EQ(Work.AddrRegCache[0].Tree, nullptr);
    EXPECT_TRUE(Work.AddrRegCache[0].Text.empty());
    EXPECT_EQ(Work.RegPool[3].InUse, 1);
    ReleaseRegister("r3");
    EXPECT_EQ(Work.RegPool[3].InUse, 0);
}

// A kept value ends only the lock it set: a register locked before (a
// source address an outer copy keeps) stays locked; a hold ends at the
// first call.
TEST_F(RegPoolTest, TakingAValueBackEndsOnlyItsOwnLock)
{
    TOperandText reg;
    AllocRegister(reg);
    AllocRegister(reg);
    LockRegister("r0");
    TKeptValue outer;
    KeepValue(outer, "r0", false, kmLock);
    TKeptValue inner;
    KeepValue(inner, "r1", false, kmHoldUntilCall);
    EXPECT_TRUE(IsRegisterLocked(1));
    ReleaseUnlockedRegisters();     // what a call does
    EXPECT_FALSE(IsRegisterLocked(1));
    TOperandText value = "r0";
    TakeBackValue(outer, value, true);
    EXPECT_TRUE(IsRegisterLocked(0));
    EXPECT_EQ(value, "r0");
}

} // namespace
