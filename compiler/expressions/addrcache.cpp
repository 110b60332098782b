#include "addrcache.h"

#include <string>

#include "arith32.h"
#include "buffer.h"
#include "decimaltext.h"
#include "emitter.h"
#include "exprtree.h"
#include "nesting.h"
#include "operands.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

constexpr int CacheEntries = WorkRegisters;

bool IsEntryIndex(int i) { return i >= 0 && i < CacheEntries; }

// Leaves whose address is their name: two of them with other names are
// other objects, whatever their offsets.
bool AddressedByName(const TExprNode* leaf)
{
    return leaf->Mode == omSymbol || leaf->Mode == omLabel ||
           (leaf->Mode == omVariable && leaf->Level == 1 && !Work.StackText.empty());
}

bool IsPlainInteger(const TExprNode* node) { return IsIntegerConst(node) && node->Pending == 0; }

// A constant offset's value; a missing offset is the constant 0.
bool ConstantOffset(const TExprNode* node, std::int32_t& value)
{
    if (node == nullptr) {
        value = 0;
        return true;
    }
    if (!IsPlainInteger(node))
        return false;
    value = node->Value.IntValue;
    return true;
}

// A sum or difference that a constant displacement can follow: flags
// pending on it would negate or complement the whole node.
bool IsShiftableNode(const TExprNode* node)
{
    return node != nullptr && node->IsLeaf == 0 && node->Pending == 0 &&
           (node->Op == tkPlus || node->Op == tkMinus);
}

void ShiftCacheDown(int i)
{
    for (int k = i; k < CacheEntries - 1; ++k)
        Work.AddrRegCache[k] = Work.AddrRegCache[k + 1];
    Work.AddrRegCache[CacheEntries - 1] = TAddrCacheEntry{};
}

// The cached constant takes the looked-up value; a missing one is made.
void TakeShiftedValue(const TCacheShift& shift)
{
    if (shift.Constant == nullptr)
        return;
    if (*shift.Constant == nullptr)
        MakeIntegerConst(*shift.Constant, shift.NewValue);
    else
        (*shift.Constant)->Value.IntValue = shift.NewValue;
}

// Everything after "@(" up to the first "+", "," or "-" becomes the name.
std::string RenamedAddressText(std::string_view text, std::string_view name)
{
    const std::size_t end = text.find_first_of("+,-", 2);
    if (text.substr(0, 2) != "@(" || end == std::string_view::npos)
        return std::string(text);
    return "@(" + std::string(name) + std::string(text.substr(end));
}

// The entry's text may be carried over to another name of the same class
// only when it is addressed through that name: "@(" + name, then the rest
// of the displacement or the register.  A root with a pointer link has its
// pointer's value in the register, which another name does not share.
bool RenameAllowed(const TExprNode* t, const TExprNode* c, std::string_view text)
{
    if (!SameNameClass(t, c) || c->Indirect != nullptr || c->Name.empty())
        return false;
    const std::string prefix = "@(" + c->Name.str();
    return text.starts_with(prefix) && text.size() > prefix.size() &&
           std::string_view("+,-").find(text[prefix.size()]) != std::string_view::npos;
}

// Brings entry i to the match found: its text moved and renamed, its tree
// holding the looked-up constant and name.  A text too long for an operand
// would be cut into one that addresses something else: then no match.
bool CommitMatch(int i, const TCacheShift& shift, const TExprNode* renamed)
{
    TAddrCacheEntry& entry = Work.AddrRegCache[i];
    std::string text = entry.Text.str();
    if (shift.Moves)
        text = MovedAddressText(text, shift.Distance);
    if (renamed != nullptr)
        text = RenamedAddressText(text, renamed->Name);
    if (text.size() > TOperandText::Capacity)
        return false;
    entry.Text = text;
    if (shift.Moves) {
        TakeShiftedValue(shift);
        entry.Tree->AddressWanted = 0;
    }
    if (renamed != nullptr) {
        entry.Tree->Name = renamed->Name;
        entry.Tree->DeclNumber = renamed->DeclNumber;
    }
    return true;
}

bool TreeUses(const TExprNode* node, const TExprNode* x, const TExprNode* root)
{
    const ExpressionLevel level;
    if (node == nullptr)
        return false;
    if (node->IsLeaf == 0)
        return TreeUses(node->Left, x, root) || TreeUses(node->Right, x, root);
    // The leaves that can be the target of a store.
    if (!LeafNamesMemory(node->Mode, mlDevices))
        return false;
    if (node != root && TreesEqual(node, x, true))
        return true;
    if (TreesEqual(node->Offset, x, true) || TreesEqual(node->Indirect, x, true))
        return true;
    return TreeUses(node->Offset, x, root) || TreeUses(node->Indirect, x, root);
}

// An optionally signed decimal number, wrapped to 32 bits.
bool ParseDecimal(std::string_view digits, std::int32_t& value)
{
    if (digits.empty())
        return false;
    std::uint32_t bits = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        bits = bits * 10u + static_cast<std::uint32_t>(c - '0');
    }
    value = Wrap32(bits);
    return true;
}

} // namespace

bool SameNameClass(const TExprNode* t, const TExprNode* c)
{
    if (t->IsLeaf == 0 || c->IsLeaf == 0 || t->Mode != c->Mode)
        return false;
    if (t->Mode == omSymbol)
        return t->Level == c->Level;
    return t->Mode == omVariable && t->Level == 1 && c->Level == 1 && !Work.StackText.empty();
}

bool OffsetsMatch(const TExprNode* a, TExprNode*& b, bool lastLink, TCacheShift& shift)
{
    if (!lastLink)
        return TreesEqual(a, b, true);
    std::int32_t av = 0;
    std::int32_t bv = 0;
    if (ConstantOffset(a, av) && ConstantOffset(b, bv)) {
        shift = TCacheShift{true, SubWrap(av, bv), &b, av};
        return true;
    }
    if (IsShiftableNode(a) && IsShiftableNode(b) && a->Op == b->Op) {
        if (IsPlainInteger(a->Left) && IsPlainInteger(b->Left) && TreesEqual(a->Right, b->Right, true)) {
            av = a->Left->Value.IntValue;
            shift = TCacheShift{true, SubWrap(av, b->Left->Value.IntValue), &b->Left, av};
            return true;
        }
        if (IsPlainInteger(a->Right) && IsPlainInteger(b->Right) && TreesEqual(a->Left, b->Left, true)) {
            // x - k lies k bytes below x: the displacement moves the other way.
            av = a->Right->Value.IntValue;
            const std::int32_t d = SubWrap(av, b->Right->Value.IntValue);
            shift = TCacheShift{true, a->Op == tkMinus ? NegWrap(d) : d, &b->Right, av};
            return true;
        }
    }
    return TreesEqual(a, b, true);
}

bool ChainsMatch(const TExprNode* t, TExprNode* c, TCacheShift& shift)
{
    for (;;) {
        if (t == nullptr || c == nullptr)
            return t == c;
        if (t->IsLeaf == 0 || c->IsLeaf == 0 || t->Mode != c->Mode || !LeafNamesMemory(t->Mode, mlVariables) ||
            t->Level != c->Level)
            return false;
        if (AddressedByName(t) && (t->Name != c->Name || t->DeclNumber != c->DeclNumber))
            return false;
        const bool last = t->Indirect == nullptr && c->Indirect == nullptr;
        if (!OffsetsMatch(t->Offset, c->Offset, last, shift))
            return false;
        if (last)
            return true;
        t = t->Indirect;
        c = c->Indirect;
    }
}

bool AddrCacheMatch(TExprNode* tree, int i)
{
    if (!IsEntryIndex(i) || tree == nullptr)
        return false;
    TAddrCacheEntry& entry = Work.AddrRegCache[i];
    TExprNode* cached = entry.Tree;
    if (cached == nullptr)
        return false;
    TCacheShift shift;
    if (ChainsMatch(tree, cached, shift))
        return CommitMatch(i, shift, nullptr);
    if (!RenameAllowed(tree, cached, entry.Text))
        return false;
    // The same designator under the cached name?
    const TOperandText name = tree->Name;
    const std::int32_t declNumber = tree->DeclNumber;
    tree->Name = cached->Name;
    tree->DeclNumber = cached->DeclNumber;
    shift = TCacheShift{};
    const bool same = ChainsMatch(tree, cached, shift);
    tree->Name = name;
    tree->DeclNumber = declNumber;
    return same && CommitMatch(i, shift, tree);
}

namespace {

// "@reg" without terms, else "@(terms,reg)".
std::string AddressText(std::string_view terms, std::string_view reg)
{
    std::string text;
    text.reserve(terms.size() + reg.size() + 4);
    if (terms.empty()) {
        text += '@';
        text += reg;
        return text;
    }
    text += "@(";
    text += terms;
    text += ',';
    text += reg;
    text += ')';
    return text;
}

}  // namespace

std::string MovedAddressText(std::string_view text, std::int32_t d)
{
    if (text.starts_with('@'))
        text.remove_prefix(1);
    if (text.starts_with('(') && text.size() >= 2)
        text = text.substr(1, text.size() - 2);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return AddressText(d == 0 ? std::string_view() : TDecimalText(d).view(), text);

    const std::string_view displacement = text.substr(0, comma);
    const std::string_view reg = text.substr(comma + 1);
    std::string terms;
    std::int32_t sum = d;
    std::size_t pos = 0;
    while (pos < displacement.size()) {
        bool negative = false;
        while (pos < displacement.size() && (displacement[pos] == '+' || displacement[pos] == '-'))
            negative ^= displacement[pos++] == '-';
        const std::size_t end = displacement.find_first_of("+-", pos);
        const std::string_view body = displacement.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? displacement.size() : end;
        std::int32_t value = 0;
        if (ParseDecimal(body, value)) {
            sum = AddWrap(sum, negative ? NegWrap(value) : value);
        } else if (!body.empty()) {
            terms += negative ? '-' : '+';
            terms += body;
        }
    }
    if (sum > 0)
        terms += '+';
    if (sum != 0)
        terms += TDecimalText(sum).view();
    std::string_view kept = terms;
    if (kept.starts_with('+'))
        kept.remove_prefix(1);
    return AddressText(kept, reg);
}

void AddrCacheStore(int i, std::string_view text, std::string_view reg)
{
    auto& cache = Work.AddrRegCache;
    if (reg != "fp") {
        int j = i - 1;
        while (j >= 0 && !(cache[j].Tree != nullptr && TextContains(cache[j].Text, reg)))
            --j;
        if (j >= 0) {
            // Reaching the first line undecided drops the older entries: a
            // register whose history is gone is not trusted.
            bool stale = true;
            for (int k = Work.LineCount - 1; k >= 0; --k) {
                const TAsmLine& line = ReadLine(k);
                if (k < Work.LineCount - 1 && (line.Operand1 == cache[j].Text || line.Operand2 == cache[j].Text)) {
                    stale = false;
                    break;
                }
                if (LineWritesRegister(k, reg))
                    break;
            }
            if (stale) {
                for (int k = 0; k < i; ++k) {
                    if (cache[k].Tree != nullptr && TextContains(cache[k].Text, reg)) {
                        DisposeExpression(cache[k].Tree);
                        cache[k].Text.clear();
                        cache[k].Serial = 0;
                    }
                }
            }
        }
    }
    cache[i].Text = text;
    // The holes the stale entries left before the used ones close up.
    while (cache[0].Tree == nullptr && OldestCacheEntry() >= 0)
        ShiftCacheDown(0);
}

bool AddrCacheAdjust(std::int32_t d, int i)
{
    if (!IsEntryIndex(i) || Work.AddrRegCache[i].Tree == nullptr)
        return false;
    return CommitMatch(i, TCacheShift{true, d, nullptr, 0}, nullptr);
}

void AddrCacheText(int i, const TExprNode* tree, TOperandText& text)
{
    const TOperandText cached = IsEntryIndex(i) ? Work.AddrRegCache[i].Text : TOperandText();
    const TOperandClass kind = OperandKind(cached);
    if (tree->AddressWanted == 0) {
        // A register text is an address that was wanted before: the value is where it points.
        text = kind == ocRegister ? "@" + cached.str() : cached.str();
        return;
    }
    switch (kind) {
    case ocIndirect:
        text = cached.view().substr(1);
        break;
    case ocFrameDisp:
    case ocRegDisp: {
        TOperandText reg;
        AllocRegister(reg);     // may evict entry i; its text is held here
        EmitInstruction("lea", cached, reg);
        text = reg;
        break;
    }
    default:
        text = cached;
    }
}

std::uint64_t AddrCacheLookup(TExprNode*& slot, TOperandText& text)
{
    text.clear();
    TExprNode* tree = slot;
    if (tree == nullptr)
        return 0;
    for (int i = 0; i < CacheEntries; ++i) {
        const TAddrCacheEntry& entry = Work.AddrRegCache[i];
        // An entry whose text its maker has not filled in yet reaches nothing.
        if (entry.Tree == nullptr || entry.Text.empty() || !AddrCacheMatch(tree, i))
            continue;
        const std::uint64_t serial = entry.Serial;
        const int cachedRegister = PoolIndex(RegisterOfOperand(entry.Text));
        AddrCacheText(i, tree, text);
        if (cachedRegister >= 0 && PoolIndex(RegisterOfOperand(text)) == cachedRegister)
            NoteCachedRegisterRead(cachedRegister);
        DisposeExpression(slot);
        return serial;
    }
    int free = 0;
    while (free < CacheEntries && Work.AddrRegCache[free].Tree != nullptr)
        ++free;
    if (free == CacheEntries) {
        EvictCacheEntry(0);
        free = CacheEntries - 1;
    }
    TAddrCacheEntry& entry = Work.AddrRegCache[free];
    CopyExpression(tree, entry.Tree);
    entry.Text.clear();
    entry.Serial = ++Work.AddrCacheSerial;
    return entry.Serial;
}

int AddrCacheFind(std::uint64_t serial)
{
    for (int i = 0; i < CacheEntries; ++i) {
        const TAddrCacheEntry& entry = Work.AddrRegCache[i];
        if (serial != 0 && entry.Tree != nullptr && entry.Serial == serial)
            return i;
    }
    return -1;
}

void AddrCacheInvalidate(const TExprNode* x)
{
    if (x == nullptr)
        return;
    EvictCacheEntriesWhere([x](const TAddrCacheEntry& entry) { return TreeUses(entry.Tree, x, entry.Tree); },
                           TEvictedRegister::Kept);
}

void EvictCacheEntriesWhere(TCacheEntryTest test, TEvictedRegister reg)
{
    // Every entry is looked at: a free one among them hides nothing behind it.
    int i = 0;
    while (i < CacheEntries) {
        const TAddrCacheEntry& entry = Work.AddrRegCache[i];
        if (entry.Tree == nullptr || !test(entry)) {
            ++i;
            continue;
        }
        // The next entry moves to i.
        switch (reg) {
        case TEvictedRegister::Kept: AddrCacheRemove(i); break;
        case TEvictedRegister::ReleasedUnlocked: EvictCacheEntry(i); break;
        case TEvictedRegister::Idled:
            ReleaseRegister(entry.Text);  // still named by the entry: stays in use
            AddrCacheRemove(i);
            break;
        }
    }
}

void EvictCacheEntry(int i)
{
    if (!IsEntryIndex(i))
        return;
    const TOperandText text = Work.AddrRegCache[i].Text;
    DisposeExpression(Work.AddrRegCache[i].Tree);
    ShiftCacheDown(i);
    // A locked register belongs to a value being computed, not to the cache.
    const int n = PoolIndex(RegisterOfOperand(text));
    if (IsRegisterLocked(n))
        return;
    ReleaseRegister(text);
}

void EvictRegisterFromCache(int n)
{
    if (n < 0 || n >= WorkRegisters)
        return;
    const std::string reg = "r" + std::to_string(n);
    EvictCacheEntriesWhere(
        [&reg](const TAddrCacheEntry& entry) { return !entry.Text.empty() && TextContains(entry.Text, reg); },
        TEvictedRegister::ReleasedUnlocked);
}

void AddrCacheRemove(int i)
{
    if (!IsEntryIndex(i))
        return;
    DisposeExpression(Work.AddrRegCache[i].Tree);
    ShiftCacheDown(i);
}

void FlushAddressCache()
{
    EvictCacheEntriesWhere([](const TAddrCacheEntry&) { return true; }, TEvictedRegister::Idled);
}

void FlushCacheEntriesAfter(std::uint64_t serial)
{
    EvictCacheEntriesWhere([serial](const TAddrCacheEntry& entry) { return entry.Serial > serial; },
                           TEvictedRegister::Idled);
}

void ClearAddressCache()
{
    for (TAddrCacheEntry& entry : Work.AddrRegCache)
        entry = TAddrCacheEntry{};
    Work.AddrCacheSerial = 0;
}

int OldestCacheEntry()
{
    for (int i = 0; i < CacheEntries; ++i)
        if (Work.AddrRegCache[i].Tree != nullptr)
            return i;
    return -1;
}

unsigned CachedRegisterMask()
{
    // One scan of the texts answers for all registers.
    unsigned mask = 0;
    for (const TAddrCacheEntry& entry : Work.AddrRegCache) {
        const std::string_view text = entry.Text.view();
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            if (text[i] == 'r' && text[i + 1] >= '0' && text[i + 1] < '0' + WorkRegisters)
                mask |= 1u << (text[i + 1] - '0');
    }
    return mask;
}

bool CacheNamesRegister(std::string_view reg)
{
    for (const TAddrCacheEntry& entry : Work.AddrRegCache)
        if (!entry.Text.empty() && TextContains(entry.Text, reg))
            return true;
    return false;
}
