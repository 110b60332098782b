#include "onemit.h"

#include <cstdint>
#include <string>
#include <vector>

#include "buffer.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "workdef.h"

namespace {

// Lines are read without marking them for the window rules (ReadLine); a
// rule takes a line through ChangeSlot or ChangeBack where it changes it.
const TAsmLine& Slot(int i) { return ReadLine(i); }
TAsmLine& ChangeSlot(int i) { return Line(i); }

// The last buffered line (back = 0), the one before it (1) and so on; the
// caller has checked that it exists with HasLines.
const TAsmLine& Back(int back) { return Slot(Work.LineCount - 1 - back); }
TAsmLine& ChangeBack(int back) { return ChangeSlot(Work.LineCount - 1 - back); }
bool HasLines(int n) { return Work.LineCount >= n; }

bool LabelPending() { return !Work.PendingLabel.empty(); }

std::string_view Prefix(std::string_view opcode) { return opcode.substr(0, 4); }

// The opcode is stem and size together ("mov" ".w").
bool IsSizedOpcode(std::string_view opcode, std::string_view stem, std::string_view size)
{
    return opcode.size() == stem.size() + size.size() && TextBegins(opcode, stem) && opcode.substr(stem.size()) == size;
}

// The letter after the opcode's last "." ('b', 'w', 'l'); NUL when none.
char SizeLetter(std::string_view opcode)
{
    const std::size_t dot = opcode.rfind('.');
    return dot == std::string_view::npos || dot + 1 >= opcode.size() ? '\0' : opcode[dot + 1];
}

int BitsOfSize(char letter) { return letter == 'b' ? 8 : letter == 'w' ? 16 : letter == 'l' ? 32 : 0; }

// The width an extension starts from: extu.w/exts.w widen a byte, the ".l"
// forms a word.
int ExtendedFromBits(std::string_view opcode) { return BitsOfSize(SizeLetter(opcode)) / 2; }

// An immediate "#n" whose value n lies in 0 .. 2^bits-1.
bool MaskFitsBits(std::string_view immediate, int bits)
{
    std::int64_t value = 0;
    return TextBegins(immediate, "#") && ReadDecimal(immediate.substr(1), value) && value >= 0 &&
           bits > 0 && bits < 63 && value < (std::int64_t{1} << bits);
}

// The decimal value of an immediate "#n".
bool ImmediateValue(std::string_view immediate, std::int64_t& value)
{
    return TextBegins(immediate, "#") && ReadDecimal(immediate.substr(1), value);
}

std::string FrameOperand(std::int64_t d) { return "@(" + std::to_string(d) + ",fp)"; }

// ------------------------------------------------ tests against zero

// The line whose result the flags hold after the last buffered line:
// placeholders, nops and conditional branches leave the flags alone, a
// compare sets them and so ends the search.  -1 when no line is known.
int FlagSetter()
{
    constexpr std::string_view FlagKeepers = "nop|beq|bne|ble|blt|bge|bgt|bpl|bcc|bhi|bls|bcs";
    int i = Work.LineCount - 1;
    while (i >= 0 && (IsPlaceholderLine(i) || (LineUnlabelled(i) && TextContains(FlagKeepers, Slot(i).Opcode))))
        --i;
    return i < 0 ? -1 : SkipConditionalExit(i);
}

// Whether the flags of line k answer a test of reg against zero: N and Z
// come from reg, at the compare's size.
bool SetterTestsRegister(const TAsmLine& k, std::string_view reg, std::string_view compare)
{
    if (SizeLetter(k.Opcode) != SizeLetter(compare))
        return false;
    const std::string_view p = Prefix(k.Opcode);
    if (TextContains("add.sub.inc.dec.shal|shar|shll|shlr|and.|or.b|or.w|or.l", p))
        return k.Operand2.view() == reg;
    if (p == "mov.")
        return k.Operand1.view() == reg || k.Operand2.view() == reg;
    if (TextContains("neg.not.", p))
        return k.Operand1.view() == reg;
    return false;
}

// Arithmetic lines set V from an overflow, where a compare with zero clears it.
bool SetsOverflow(std::string_view opcode) { return TextContains("add.sub.inc.dec.neg.shal", Prefix(opcode)); }

bool IsUnsignedBranch(std::string_view opcode)
{
    return opcode == "bhi" || opcode == "bls" || opcode == "bcc" || opcode == "bcs";
}

bool IsSignedBranch(std::string_view opcode)
{
    return opcode == "bge" || opcode == "blt" || opcode == "bgt" || opcode == "ble";
}

void RememberZeroTest(const TNewInstruction& n, bool dropped, bool overflowStale)
{
    TZeroTest& test = Work.ZeroTest;
    test.Opcode = n.Opcode;
    test.Operand2 = n.Operand2;
    test.EmittedLines = Work.EmittedLines;
    test.LineCount = Work.LineCount;
    test.Dropped = dropped;
    test.OverflowStale = overflowStale;
}

// ------------------------------------------ byte value parameters

bool IsByteValueParameter(const TSymbol* symbol, std::int64_t offset)
{
    return symbol->Kind == skParameter && symbol->SubCode == 0 && symbol->SymType != nullptr &&
           symbol->SymType->Size == 1 && symbol->Offset == offset;
}

// A one-byte value parameter of the routine being compiled lies at this
// frame offset: the low byte of the word its caller pushed, zero-extended.
bool ByteValueParameterAt(std::int64_t offset)
{
    if (Work.ScopeLevel < 0 || Work.ScopeLevel >= MaxScopeLevels)
        return false;
    std::vector<const TSymbol*> pending;
    if (Work.SymbolTrees[static_cast<std::size_t>(Work.ScopeLevel)] != nullptr)
        pending.push_back(Work.SymbolTrees[static_cast<std::size_t>(Work.ScopeLevel)]);
    while (!pending.empty()) {
        const TSymbol* symbol = pending.back();
        pending.pop_back();
        if (IsByteValueParameter(symbol, offset))
            return true;
        if (symbol->Left != nullptr)
            pending.push_back(symbol->Left);
        if (symbol->Right != nullptr)
            pending.push_back(symbol->Right);
    }
    return false;
}

// Line i may change more of reg than its low byte: any write of reg except
// one at byte size (mulxu.b and divxu.b write the whole word).
bool WritesAboveLowByte(int i, std::string_view reg)
{
    const TAsmLine& line = Slot(i);
    const bool writes = WritesOperand(i, reg) || (line.Opcode == "extu.l" && line.Operand1.view() == reg);
    if (!writes)
        return false;
    const std::string_view p = Prefix(line.Opcode);
    return SizeLetter(line.Opcode) != 'b' || p == "mulx" || p == "divx";
}

} // namespace

// ------------------------------------------------------ rewriting rules

void CountLabelReference(TNewInstruction& n)
{
    if (!n.Operand1.empty() && n.Operand1[0] == '$')
        AddLabelRef(n.Operand1);
}

// No address register and no unlocked work register survives a call.
void ForgetRegistersOnCall(TNewInstruction& n)
{
    if (n.Opcode != "bsr")
        return;
    FlushAddressCache();
    ReleaseUnlockedRegisters();
    Work.CallEmitted = true;
}

bool UseXorClear(TNewInstruction& n)
{
    if (!TextBegins(n.Opcode, "mov") || n.Operand1 != "#0")
        return false;
    n.Opcode = n.Opcode == "mov.l" ? "xor.l" : "xor.w";
    n.Operand1 = n.Operand2;
    return true;
}

namespace {

// The step of a one- or two-step add or subtract; nullptr when there is none.
const char* IncDecOpcode(const TNewInstruction& n)
{
    if (n.Operand1 == "#1") {
        if (n.Opcode == "add.b")
            return "inc.b";
        if (n.Opcode == "sub.b")
            return "dec.b";
    }
    if (n.Operand1 == "#1" || n.Operand1 == "#2") {
        if (n.Opcode == "add.l")
            return "inc.l";
        if (n.Opcode == "add.w")
            return "inc.w";
        if (n.Opcode == "sub.l")
            return "dec.l";
        if (n.Opcode == "sub.w")
            return "dec.w";
    }
    return nullptr;
}

} // namespace

bool UseIncDec(TNewInstruction& n)
{
    const char* step = IncDecOpcode(n);
    if (step == nullptr)
        return false;
    n.Opcode = step;
    return true;
}

bool UseBitSet(TNewInstruction& n)
{
    if (!TextBegins(n.Opcode, "or."))
        return false;
    const int bit = BitNumberOfMask(n.Operand1);
    if (bit < 0)
        return false;
    n.Opcode = "bset";
    n.Operand1 = "#" + std::to_string(bit);
    return true;
}

// The mask must clear every bit the extension set and reach as wide as it,
// or the value changes without the extension.
bool DropExtendBeforeMask(TNewInstruction& n)
{
    if (LabelPending() || !HasLines(1) || Prefix(n.Opcode) != "and." || !TextBegins(n.Operand1, "#"))
        return false;
    const TAsmLine& last = Back(0);
    const std::string_view p = Prefix(last.Opcode);
    if ((p != "extu" && p != "exts") || last.Operand1.view() != n.Operand2.view())
        return false;
    if (BitsOfSize(SizeLetter(n.Opcode)) < BitsOfSize(SizeLetter(last.Opcode)) ||
        !MaskFitsBits(n.Operand1, ExtendedFromBits(last.Opcode)))
        return false;
    MakeNop(Work.LineCount - 1);
    return true;
}

bool UseExtendForByteMask(TNewInstruction& n)
{
    if (n.Opcode != "and.w" || n.Operand1 != "#255")
        return false;
    n.Opcode = "extu.w";
    n.Operand1 = n.Operand2;
    n.Operand2.clear();
    return true;
}

bool UseExtendForWordMask(TNewInstruction& n)
{
    if (n.Opcode != "and.l" || n.Operand1 != "#65535")
        return false;
    n.Opcode = "extu.l";
    n.Operand1 = n.Operand2;
    n.Operand2.clear();
    return true;
}

// A store of the low part does not need the extension before it.
bool DropExtendBeforeStore(TNewInstruction& n)
{
    if (LabelPending() || !HasLines(1) || !LineUnlabelled(Work.LineCount - 1))
        return false;
    const TAsmLine& last = Back(0);
    const bool wordStore = n.Opcode == "mov.w" && last.Opcode == "extu.l";
    const bool byteStore = n.Opcode == "mov.b" && last.Opcode == "extu.w";
    if (!(wordStore || byteStore) || last.Operand1.view() != n.Operand1.view())
        return false;
    MakeNop(Work.LineCount - 1);
    return true;
}

// A step whose result the move overwrites is not needed, unless the move
// reads the register to address its source.
bool DropStepBeforeOverwrite(TNewInstruction& n)
{
    if (!TextBegins(n.Opcode, "mov.") || LabelPending() || !HasLines(1) || !LineUnlabelled(Work.LineCount - 1))
        return false;
    const TAsmLine& last = Back(0);
    // Most lines before a move are no step: the sizes are not compared then.
    if (!TextBegins(last.Opcode, "inc") && !TextBegins(last.Opcode, "dec"))
        return false;
    for (std::string_view size : {".l", ".w", ".b"}) {
        if (!IsSizedOpcode(n.Opcode, "mov", size))
            continue;
        const bool step = IsSizedOpcode(last.Opcode, "inc", size) || IsSizedOpcode(last.Opcode, "dec", size);
        if (!step || last.Operand2.view() != n.Operand2.view() || TextContains(n.Operand1, n.Operand2))
            return false;
        MakeNop(Work.LineCount - 1);
        return true;
    }
    return false;
}

// pop R then push R: read the value and leave it on the stack.  A label on
// the push keeps both, for the paths that jump to it.
bool ReplacePopPush(TNewInstruction& n)
{
    if (LabelPending() || !HasLines(1) || n.Opcode != "mov.l" || n.Operand2 != "@-sp")
        return false;
    const TAsmLine& last = Back(0);
    if (last.Opcode != "mov.l" || last.Operand1 != "@sp+" || last.Operand2.view() != n.Operand1.view())
        return false;
    ChangeBack(0).Operand1 = "@sp";
    n.Opcode = "nop";
    n.Operand1.clear();
    n.Operand2.clear();
    return true;
}

// A branch that reads C (or V after an arithmetic line) gets back the
// compare with zero that DropRedundantCompare left out or wrote as "and"
// for the line before it: those flags are not the compare's.
void RestoreZeroTest(TNewInstruction& n)
{
    const TZeroTest test = Work.ZeroTest;
    Work.ZeroTest = TZeroTest{};
    if (test.Opcode.empty())
        return;
    if (!IsUnsignedBranch(n.Opcode) && !(test.OverflowStale && IsSignedBranch(n.Opcode)))
        return;
    if (test.Dropped) {
        if (test.EmittedLines != Work.EmittedLines || test.LineCount != Work.LineCount)
            return;
        BufferInstruction("", test.Opcode, "#0", test.Operand2);
        ++Work.EmittedLines;
        return;
    }
    if (test.EmittedLines + 1 != Work.EmittedLines || !HasLines(1))
        return;
    TAsmLine& last = ChangeBack(0);
    const std::string andOpcode = "and" + test.Opcode.str().substr(3);
    if (last.Opcode == andOpcode && last.Operand1 == test.Operand2 && last.Operand2 == test.Operand2) {
        last.Opcode = test.Opcode;
        last.Operand1 = "#0";
    }
}

// ------------------------------------------------------ absorbing rules

bool CancelIncDec(TNewInstruction& n)
{
    if ((!TextBegins(n.Opcode, "inc.") && !TextBegins(n.Opcode, "dec.")) || !HasLines(1) || !LineUnlabelled(Work.LineCount - 1) || LabelPending())
        return false;
    TAsmLine& last = ChangeBack(0);
    if (last.Operand1.view() != n.Operand1.view() || last.Operand2.view() != n.Operand2.view())
        return false;
    const std::string_view a = last.Opcode, b = n.Opcode;
    const bool pair = (TextBegins(a, "inc.") && TextBegins(b, "dec.")) || (TextBegins(a, "dec.") && TextBegins(b, "inc."));
    if (!pair || a.size() != 5 || a.substr(3) != b.substr(3))
        return false;
    MakeNop(Work.LineCount - 1);
    return true;
}

// cmp #0,R after a line whose flags already tell R against zero.  A label
// on the compare, or a setter of another size, keeps it.
bool DropRedundantCompare(TNewInstruction& n)
{
    if (!TextBegins(n.Opcode, "cmp") || n.Operand1 != "#0" || LabelPending())
        return false;
    const int k = FlagSetter();
    if (k < 0)
        return false;
    const TAsmLine& setter = Slot(k);
    const std::string_view p = Prefix(setter.Opcode);
    const bool known = TextContains("add.sub.inc.dec.shal|shar|shll|shlr|and.|or.b|or.w|or.l", p) ||
                       p == "mov." || TextContains("neg.not.", p);
    if (known) {
        if (!SetterTestsRegister(setter, n.Operand2, n.Opcode))
            return false;
        RememberZeroTest(n, true, SetsOverflow(setter.Opcode));
        return true;
    }
    // and R,R sets N and Z from R and clears V as the compare does.
    RememberZeroTest(n, false, false);
    n.Opcode = "and" + n.Opcode.str().substr(3);
    n.Operand1 = n.Operand2;
    return false;
}

bool MergeStringAppend(TNewInstruction& n)
{
    if (n.Operand1 != "\\addss")
        return false;
    if (HasLines(1) && Back(0).Operand1 == "\\lodc") {
        ChangeBack(0).Operand1 = "\\addc";
        return true;
    }
    if (HasLines(2) && Back(1).Operand1 == "\\lodsi") {
        ChangeBack(1).Operand1 = "\\addsi";
        return true;
    }
    return false;
}

bool MergeStackAdjust(TNewInstruction& n)
{
    constexpr std::string_view Adjusts = "subs|sub.l";
    if (n.Operand2 != "sp" || LabelPending() || !HasLines(1))
        return false;
    TAsmLine& last = ChangeBack(0);
    std::int64_t a = 0, b = 0;
    if (!TextContains(Adjusts, n.Opcode) || !TextContains(Adjusts, last.Opcode) || n.Operand2 != "sp" ||
        last.Operand2 != "sp" || !ImmediateValue(n.Operand1, a) || !ImmediateValue(last.Operand1, b))
        return false;
    last.Opcode = "sub.l";
    last.Operand1 = "#" + std::to_string(a + b);
    return true;
}

// and.x #m,R / extu R: the mask at the extension's size does both, when m
// lies within the bits the extension keeps.
bool WidenMaskBeforeExtend(TNewInstruction& n)
{
    if (LabelPending() || !HasLines(1) || Prefix(n.Opcode) != "extu")
        return false;
    TAsmLine& last = ChangeBack(0);
    if (Prefix(last.Opcode) != "and." || !TextBegins(last.Operand1, "#") ||
        last.Operand2.view() != n.Operand1.view())
        return false;
    const int from = ExtendedFromBits(n.Opcode);
    const int maskBits = BitsOfSize(SizeLetter(last.Opcode));
    if (maskBits < from || maskBits > 2 * from || !MaskFitsBits(last.Operand1, from))
        return false;
    last.Opcode.at(4) = SizeLetter(n.Opcode);
    return true;
}

bool MergeDataLines(TNewInstruction& n)
{
    if (!HasLines(1) || LabelPending())
        return false;
    TAsmLine& last = ChangeBack(0);
    const bool data = n.Opcode == "db" || n.Opcode == "dw" || n.Opcode == "dl";
    const char end = last.Operand1.empty() ? '\0' : last.Operand1[last.Operand1.size() - 1];
    if (!data || last.Opcode != n.Opcode || end == '\'' || end == '"' ||
        last.Operand1.size() + n.Operand1.size() > 31)
        return false;
    last.Operand1 = last.Operand1 + "," + n.Operand1.str();
    return true;
}

bool DropRedundantAlign(TNewInstruction& n)
{
    return n.Opcode == "org" && HasLines(1) && TextContains("org|dw|dl|bsr", Back(0).Opcode);
}

bool DropAddZero(TNewInstruction& n)
{
    return n.Operand1 == "#0" && TextContains("add.sub.", Prefix(n.Opcode));
}

bool MergeDoubleExtend(TNewInstruction& n)
{
    if (LabelPending() || !HasLines(1))
        return false;
    TAsmLine& last = ChangeBack(0);
    if (last.Opcode != "extu.w" || n.Opcode != "extu.l" || n.Operand1.view() != last.Operand1.view())
        return false;
    last.Opcode = "and.l";
    last.Operand2 = last.Operand1;
    last.Operand1 = "#255";
    return true;
}

// mov.w #b,R2 / mov.w R2,@-sp / mov.w #a,R / mov.w R,@-sp: one long push of
// a over b.  A label on either push keeps the words apart.
bool MergeConstantPushes(TNewInstruction& n)
{
    if (n.Opcode != "mov.w" || n.Operand2 != "@-sp" || !HasLines(3) || LabelPending() || !LineUnlabelled(Work.LineCount - 1) ||
        !LineUnlabelled(Work.LineCount - 2))
        return false;
    const TAsmLine& load = Back(0);
    const TAsmLine& push = Back(1);
    const TAsmLine& firstLoad = Back(2);
    if (n.Opcode != "mov.w" || n.Operand2 != "@-sp" || load.Opcode != "mov.w" ||
        !TextBegins(load.Operand1, "#") || load.Operand2.view() != n.Operand1.view() || push.Opcode != "mov.w" ||
        push.Operand2 != "@-sp" || firstLoad.Opcode != "mov.w" || !TextBegins(firstLoad.Operand1, "#") ||
        firstLoad.Operand2.view() != push.Operand1.view() || load.Operand1 == firstLoad.Operand1)
        return false;
    std::int64_t a = 0, b = 0;
    if (!ImmediateValue(load.Operand1, a) || !ImmediateValue(firstLoad.Operand1, b))
        return false;
    const std::uint32_t merged = (static_cast<std::uint32_t>(static_cast<std::uint64_t>(a)) << 16) |
                                 (static_cast<std::uint32_t>(static_cast<std::uint64_t>(b)) & 0xFFFFu);
    TOperandText hex;
    HexLong(merged, hex);
    ChangeBack(2).Opcode = "mov.l";
    ChangeBack(2).Operand1 = "#" + hex;
    ChangeBack(1).Opcode = "mov.l";
    MakeNop(Work.LineCount - 1);
    return true;
}

// mov.w @(e,fp),R2 / mov.w R2,@-sp / mov.w @(d,fp),R / mov.w R,@-sp with
// e = d+2: one long push of the frame words at d.
bool MergeFramePushes(TNewInstruction& n)
{
    if (n.Opcode != "mov.w" || n.Operand2 != "@-sp" || !HasLines(3) || LabelPending())
        return false;
    for (int back = 0; back < 3; ++back)
        if (!LineUnlabelled(Work.LineCount - 1 - back))
            return false;
    const TAsmLine& load = Back(0);
    const TAsmLine& push = Back(1);
    const TAsmLine& firstLoad = Back(2);
    std::int64_t d = 0, e = 0;
    if (n.Opcode != "mov.w" || n.Operand2 != "@-sp" || load.Opcode != "mov.w" ||
        load.Operand2.view() != n.Operand1.view() || push.Opcode != "mov.w" || push.Operand2 != "@-sp" ||
        firstLoad.Opcode != "mov.w" || firstLoad.Operand2.view() != push.Operand1.view() ||
        !FrameDisplacement(load.Operand1, d) || !FrameDisplacement(firstLoad.Operand1, e) || e != d + 2)
        return false;
    TAsmLine& first = ChangeBack(2);
    first.Opcode = "mov.l";
    first.Operand1 = load.Operand1;
    ChangeBack(1).Opcode = "mov.l";
    MakeNop(Work.LineCount - 1);
    return true;
}

// mov.b @(d,fp),R / extu.w R with d odd: the word at d-1, when that word is
// the one a caller pushed for a one-byte value parameter (its upper byte is
// zero).  Other odd bytes share their word with other data.
bool LoadOddByteAsWord(TNewInstruction& n)
{
    if (LabelPending() || !HasLines(1) || n.Opcode != "extu.w")
        return false;
    TAsmLine& last = ChangeBack(0);
    std::int64_t d = 0;
    if (last.Opcode != "mov.b" || last.Operand2.view() != n.Operand1.view() ||
        !FrameDisplacement(last.Operand1, d))
        return false;
    const std::string_view digits = last.Operand1.view().substr(2, last.Operand1.size() - 6);
    if (digits.empty() || digits[0] < '0' || digits[0] > '9' || d % 2 == 0 || !ByteValueParameterAt(d))
        return false;
    last.Opcode = "mov.w";
    last.Operand1 = FrameOperand(d - 1);
    return true;
}

// extu.w R after an earlier and.b #m,R: the mask at word size clears the
// upper byte instead, when no line between changes that byte, jumps in or
// calls out.
bool WidenEarlierMask(TNewInstruction& n)
{
    constexpr int FirstExamined = 5;
    if (LabelPending() || n.Opcode != "extu.w")
        return false;
    const std::string_view reg = n.Operand1;
    for (int i = Work.LineCount - 1; i >= FirstExamined; --i) {
        TAsmLine& line = ChangeSlot(i);
        if (!line.Label.empty() || IsCallOrTrapOpcode(line.Opcode))
            return false;
        if ((line.Opcode == "mov.b" || line.Opcode == "mov.w" || line.Opcode == "mov.l") &&
            line.Operand2.view() == reg)
            return false;
        if (line.Opcode == "and.b" && TextBegins(line.Operand1, "#") && line.Operand2.view() == reg) {
            if (!MaskFitsBits(line.Operand1, 8))
                return false;
            line.Opcode = "and.w";
            return true;
        }
        if (WritesAboveLowByte(i, reg))
            return false;
    }
    return false;
}

// The label of an "org" line belongs to the aligned address after it.
void PassOrgLabel()
{
    if (Work.LineCount == 0)
        return;
    if (ReadLine(Work.LineCount - 1).Opcode != "org")
        return;
    TAsmLine& last = Line(Work.LineCount - 1);
    Work.PendingLabel = last.Label;
    last.Label.clear();
}
