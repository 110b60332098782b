#include "regpool.h"

#include <string>

#include "exprtree.h"
#include "operands.h"
#include "workdef.h"

namespace {

constexpr int CacheEntries = WorkRegisters;

std::string RegText(int n) { return "r" + std::to_string(n); }

// The pool number of a text that is exactly a work register r0..r5, or -1.
int PoolNumber(std::string_view text)
{
    if (text.size() < 2 || text[0] != 'r' || text[1] < '0' || text[1] > '5')
        return -1;
    return text[1] - '0';
}

// The register an operand text holds or addresses through: "@" is dropped,
// and "(d,rN)" gives the two characters after its comma.
std::string RegisterPartOf(std::string_view operand)
{
    std::string text(String32(operand).view());
    if (!text.empty() && text[0] == '@')
        text.erase(0, 1);
    if (!text.empty() && text[0] == '(') {
        const std::size_t comma = text.find(',');
        text = comma == std::string::npos ? std::string() : text.substr(comma + 1, 2);
    }
    return text;
}

bool CacheNames(std::string_view reg)
{
    for (const TAddrCacheEntry& entry : Work.AddrRegCache)
        if (!entry.Text.empty() && TextContains(entry.Text, reg))
            return true;
    return false;
}

void ShiftCacheDown(int i)
{
    for (int k = i; k < CacheEntries - 1; ++k)
        Work.AddrRegCache[k] = Work.AddrRegCache[k + 1];
    Work.AddrRegCache[CacheEntries - 1] = TAddrCacheEntry{};
}

} // namespace

bool IsWithBaseRegister(int n)
{
    const std::string reg = RegText(n);
    for (int k = 0; k < Work.WithBaseCount && k < MaxWithBases; ++k)
        if (Work.WithBases[k].BaseText == reg)
            return true;
    return false;
}

void TakeFreeRegister(String28& text)
{
    for (int n = 0; n < WorkRegisters; ++n) {
        TRegSlot& slot = Work.RegPool[n];
        if (slot.InUse == 0 && slot.Locked == 0 && !IsWithBaseRegister(n)) {
            slot.InUse = 1;
            text = RegText(n);
            return;
        }
    }
    text.clear();
}

void AllocRegister(String28& text)
{
    TakeFreeRegister(text);
    while (text.empty() && Work.AddrRegCache[0].Tree != nullptr) {
        EvictCacheEntry(0);
        TakeFreeRegister(text);
    }
    if (text.empty())
        text = "rx";
}

void ReleaseRegister(std::string_view text)
{
    const std::string reg = RegisterPartOf(text);
    const int n = PoolNumber(reg);
    if (n < 0)
        return;
    if (CacheNames(reg)) {
        Work.RegPool[n].InUse = 1;  // a cached address still lives in it
        return;
    }
    Work.RegPool[n] = TRegSlot{};
}

void LockRegister(std::string_view text)
{
    const int n = PoolNumber(text);
    if (n >= 0)
        Work.RegPool[n].Locked = 1;
}

void UnlockRegister(std::string_view text)
{
    const int n = PoolNumber(text);
    if (n >= 0)
        Work.RegPool[n].Locked = 0;
}

void ReleaseUnlockedRegisters()
{
    for (int n = 0; n < WorkRegisters; ++n)
        if (Work.RegPool[n].Locked == 0)
            ReleaseRegister(RegText(n));
}

void ClearRegisterPool()
{
    for (TRegSlot& slot : Work.RegPool)
        slot = TRegSlot{};
}

void EvictCacheEntry(int i)
{
    const String28 text = Work.AddrRegCache[i].Text;
    DisposeExpression(Work.AddrRegCache[i].Tree);
    ShiftCacheDown(i);
    ReleaseRegister(text);
}

void EvictRegisterFromCache(int n)
{
    const std::string reg = RegText(n);
    for (int i = 0; i < CacheEntries; ++i)
        if (TextContains(Work.AddrRegCache[i].Text, reg)) {
            EvictCacheEntry(i);
            return;
        }
}

void AddrCacheRemove(int i)
{
    DisposeExpression(Work.AddrRegCache[i].Tree);
    Work.AddrRegCache[i].Text.clear();
    ShiftCacheDown(i);
}

// The registers stay marked in use: the code that made the cached texts
// still owns them.
void FlushAddressCache()
{
    for (TAddrCacheEntry& entry : Work.AddrRegCache) {
        if (entry.Tree == nullptr)
            continue;
        ReleaseRegister(entry.Text);
        DisposeExpression(entry.Tree);
        entry.Text.clear();
    }
}

void ClearAddressCache()
{
    for (TAddrCacheEntry& entry : Work.AddrRegCache) {
        entry.Tree = nullptr;
        entry.Text.clear();
    }
}
