#pragma once
// The address-register cache: for up to six designators, the operand text
// through which the last generated code reached them (such as @(4,r3)), so
// that a later access to the same designator, or to one a constant offset
// away, reuses the register instead of computing the address again.
// Used entries sit at the front, oldest first; a code generator may leave a
// free entry (a hole) among them.  Every entry carries a serial number that
// never repeats within a compilation: the code that made an entry finds it
// again by that number, as eviction may have moved or freed it meanwhile.

#include <cstdint>
#include <string>
#include <string_view>

#include "typedef.h"

// What a match at the last link of two chains found: the constant by which
// the looked-up designator lies from the cached one, and the cached
// constant that then takes the looked-up value (a missing offset counts as
// the constant 0 and is made on the way).
struct TCacheShift {
    bool Moves = false;
    std::int32_t Distance = 0;
    TExprNode** Constant = nullptr;     // in the cached tree
    std::int32_t NewValue = 0;
};

// The slot's designator through the cache.  A hit: text is the entry's text
// (moved by a constant difference, and the address itself when the tree
// wants it), the slot's tree is disposed.  A miss: a new entry holds a copy
// of the tree and an empty text for the caller to fill; the slot keeps its
// tree and text is empty.  Gives the serial number of the entry hit or made.
std::uint64_t AddrCacheLookup(TExprNode*& slot, TOperandText& text);
// The index of the entry with the serial number, or -1 when it is gone.
int AddrCacheFind(std::uint64_t serial);

// Does the tree reach what entry i holds?  On success the entry's text and
// tree are brought to the tree's offset and name.
bool AddrCacheMatch(TExprNode* tree, int i);
// Walks both designator chains in step (mode, level, name, offsets).
bool ChainsMatch(const TExprNode* t, TExprNode* c, TCacheShift& shift);
// Offsets of two links; at the last link a constant difference is allowed.
bool OffsetsMatch(const TExprNode* a, TExprNode*& b, bool lastLink, TCacheShift& shift);
// Both omSymbol leaves of one level, or both level-1 variables reached by
// name (a stack address is given).
bool SameNameClass(const TExprNode* t, const TExprNode* c);

// The text moved by d bytes: @(4,r3) by -4 gives @r3, @(A+2,r5) by 4 gives
// @(A+6,r5), @r2 by 6 gives @(6,r2).  Not cut to any length.
std::string MovedAddressText(std::string_view text, std::int32_t d);
// Entry i's text moved by d; its tree no longer wants the address.  False,
// with nothing changed, when the moved text would not fit.
bool AddrCacheAdjust(std::int32_t d, int i);
// The text that entry i gives for the tree being looked up.
void AddrCacheText(int i, const TExprNode* tree, TOperandText& text);

// Gives entry i the text whose register is reg, first dropping older
// entries whose register the buffered code has written since.
void AddrCacheStore(int i, std::string_view text, std::string_view reg);

// Removes every entry whose designator uses x as a part (before x changes).
void AddrCacheInvalidate(const TExprNode* x);

// A test of one used entry, referred to where it stands and called in
// place: the callers pass lambdas that live until the eviction returns.
class TCacheEntryTest {
public:
    template <typename Test>
    TCacheEntryTest(const Test& test)
        : closure_(&test), call_([](const void* closure, const TAddrCacheEntry& entry) {
              return (*static_cast<const Test*>(closure))(entry);
          })
    {}
    bool operator()(const TAddrCacheEntry& entry) const { return call_(closure_, entry); }

private:
    const void* closure_;
    bool (*call_)(const void*, const TAddrCacheEntry&);
};

// What becomes of the register an evicted entry's text names.
enum class TEvictedRegister {
    Kept,              // stays as it is (the value in it is still good)
    ReleasedUnlocked,  // released, unless it is locked (EvictCacheEntry)
    Idled,             // released while still named: stays in use, idle (FlushAddressCache)
};
// Evicts every used entry the test picks; the entries after it close up.
void EvictCacheEntriesWhere(TCacheEntryTest test, TEvictedRegister reg);

// Disposes entry i, closes the gap and releases the register its text
// named, unless that register is locked.
void EvictCacheEntry(int i);
// Evicts every entry whose text names register rN.
void EvictRegisterFromCache(int n);
// Disposes entry i and closes the gap; its register stays as it is.
void AddrCacheRemove(int i);
// Empties every entry; the registers they named stay marked in use.
void FlushAddressCache();
// Empties every entry made since the serial number was the newest (the
// entries whose serial is above it), as FlushAddressCache does.
void FlushCacheEntriesAfter(std::uint64_t serial);
// Marks every entry free without disposing anything, and restarts the
// serial numbers: at the start of a compilation.
void ClearAddressCache();

// The oldest used entry, -1 when the cache is empty.
int OldestCacheEntry();
// Bit n for every pool register rN that a cached text names.
unsigned CachedRegisterMask();
// Does a cached text contain the register name (such as "r3")?
bool CacheNamesRegister(std::string_view reg);
