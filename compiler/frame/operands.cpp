/*
 * Builds and reads operand texts in the assembler's syntax: hex immediates, register names,
 * decimal frame displacements, opcode sizes and operand classes. It also emits stack adjustments
 * and traps through EmitInstruction. OperandKind sorts a text by its first character and passes
 * indirect forms to IndirectOperandKind, and DisplaceOperand and IsKnownEvenAddress branch on that
 * sorting. Names that must stay whole go through StoreWhole, which raises a compile error rather
 * than store a shortened text. Pointer sizes and the parameter offset follow Work.CpuIs300L.
 */
#include "operands.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

#include "buffer.h"
#include "emitter.h"
#include "errors.h"
#include "workdef.h"

namespace {

// A name that would be cut to fit an operand text would no longer match the
// label it names.
void StoreWhole(TOperandText& target, const std::string& text)
{
    if (text.size() > TOperandText::Capacity)
        CompileError(ecTextWouldBeCut);
    target = text;
}

std::string Decimal(std::int64_t n) { return std::to_string(n); }

} // namespace

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

void HexWord(std::int64_t value, TOperandText& text)
{
    char digits[16];
    // Only the low 16 bits are printed, as four hex digits after "h'": -1 gives h'ffff, and
    // 0x12345 gives h'2345.
    std::snprintf(digits, sizeof digits, "h'%04x", static_cast<unsigned>(value & 0xFFFF));
    text = digits;
}

void HexLong(std::int64_t value, TOperandText& text)
{
    char digits[16];
    // Only the low 32 bits are printed, as eight hex digits: -1 gives h'ffffffff.
    std::snprintf(digits, sizeof digits, "h'%08x", static_cast<unsigned>(value & 0xFFFFFFFF));
    text = digits;
}

// Rounds away from zero to an even number; the extremes of int wrap around
// as every other size computation of 32 bits does.
int AlignEven(int n)
{
    // Widening first keeps n+1 from overflowing before the division, which truncates toward zero:
    // 5 gives 6, 4 stays 4, -3 gives -4 and -4 stays -4.
    const std::int64_t wide = n;
    return static_cast<int>(wide >= 0 ? (wide + 1) / 2 * 2 : (wide - 1) / 2 * 2);
}

void RegisterName(int n, TOperandText& text)
{
    // One digit is built directly, while any other number goes through Decimal, so 12 gives r12
    // and -1 gives r-1.
    if (n >= 0 && n <= 9) {
        const char name[2] = {'r', static_cast<char>('0' + n)};
        text = std::string_view(name, 2);   // the register names, built in place
        return;
    }
    text = "r" + Decimal(n);
}

// Only the second character is read as a digit, so "r3" and "r3l" both give 3; a text shorter than
// two characters gives '\0' - '0', a negative number.
int RegisterNumber(std::string_view text) { return (text.size() > 1 ? text[1] : '\0') - '0'; }

int PoolIndex(std::string_view text)
{
    // Only "r" and one digit below WorkRegisters are tested, and any suffix is ignored, so r3h
    // gives 3.
    if (text.size() < 2 || text[0] != 'r' || text[1] < '0' || text[1] >= '0' + WorkRegisters)
        return -1;
    return text[1] - '0';
}

TOperandText RegisterOfOperand(std::string_view operand)
{
    // Only as much of the text as a stored operand can hold is examined.
    std::string_view text = operand.substr(0, TOperandText::Capacity);
    if (!text.empty() && text.front() == '@')
        text.remove_prefix(1);
    // In "@(4,r3)" the register follows the comma; a parenthesis without a comma leaves an empty
    // text and so no register.
    if (!text.empty() && text.front() == '(') {
        const std::size_t comma = text.find(',');
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    const int n = PoolIndex(text);
    TOperandText reg;
    if (n >= 0)
        RegisterName(n, reg);
    return reg;
}

int PointerSize() { return Work.CpuIs300L ? 2 : 4; }

int ParamOffset() { return PointerSize() + 4; }

void PointerMoveOpcode(TOperandText& text) { text = PointerSize() == 2 ? "mov.w" : "mov.l"; }

namespace {

// Whether the text lies within "r0|r1|r2|r3|r4|r5|r6|fp", answered as
// IsWorkRegister answers for its list: two characters without a '|' are a
// register name, and three or more hold a '|' among their first three.
bool WithinRegisterList(std::string_view text)
{
    // Unlike IsWorkRegister, this list takes r6 and fp as well.
    if (text.size() == 2 && text[0] != '|' && text[1] != '|')
        return (text[0] == 'r' && text[1] >= '0' && text[1] <= '6') || text == "fp";
    // Three or more characters without a bar among the first three cannot lie within the list,
    // whatever follows.
    if (text.size() >= 3 && text[0] != '|' && text[1] != '|' && text[2] != '|')
        return false;
    return !text.empty() && TextContains("r0|r1|r2|r3|r4|r5|r6|fp", text);
}

} // namespace

bool ReadDecimal(std::string_view text, std::int64_t& value)
{
    constexpr std::size_t MaxDigits = 18;  // stays far inside 64 bits
    bool negative = false;
    // A plus sign is taken as well as a minus, but a lone sign leaves an empty text and is
    // refused.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > MaxDigits)
        return false;
    std::int64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    // Value is written only on success.
    value = negative ? -result : result;
    return true;
}

bool FrameDisplacement(std::string_view operand, std::int64_t& d)
{
    constexpr std::string_view Open = "@(";
    constexpr std::string_view Close = ",fp)";
    // The length test keeps the middle's length from going negative: "@(-6,fp)" gives -6, while
    // "@(-4+2,fp)" fails at the '+'.
    if (!TextBegins(operand, Open) || !operand.ends_with(Close) || operand.size() < Open.size() + Close.size())
        return false;
    return ReadDecimal(operand.substr(Open.size(), operand.size() - Open.size() - Close.size()), d);
}

int OpcodeSize(std::string_view opcode)
{
    // The suffix must be the last two characters, so "mov.w" gives 2 but "mov.wx" gives 0.
    if (opcode.size() < 2 || opcode[opcode.size() - 2] != '.')
        return 0;
    switch (opcode.back()) {
    case 'b': return 1;
    case 'w': return 2;
    case 'l': return 4;
    default: return 0;
    }
}

int AccessSize(std::string_view opcode)
{
    const int size = OpcodeSize(opcode);
    return size != 0 ? size : 4;
}

std::string_view OpcodeSuffix(std::string_view opcode)
{
    // Everything from the first dot is returned, so "mov.l" gives ".l".
    const std::size_t dot = opcode.find('.');
    return dot == std::string_view::npos ? std::string_view() : opcode.substr(dot);
}

TOperandClass OperandKind(std::string_view text)
{
    const std::string_view cut = text.substr(0, TOperandText::Capacity);
    const char first = cut.empty() ? '\0' : cut.front();
    // Only the first character decides immediates and indirect forms; anything else is a register
    // of r0..r6 or fp, or falls to ocOther (labels, "label+n").
    if (first == '#')
        return ocImmediate;
    if (first == '@')
        return IndirectOperandKind(cut);
    return WithinRegisterList(cut) ? ocRegister : ocOther;
}

TOperandClass IndirectOperandKind(std::string_view text)
{
    const char second = text.size() > 1 ? text[1] : '\0';
    switch (second) {
    case '(':
        // A base of fp is a frame slot; any other parenthesised base is a register displacement.
        return TextContains(text, ",fp)") ? ocFrameDisp : ocRegDisp;
    case '-':
        return ocMemory;
    case 'r':
    case 's':
        // The 's' admits sp, so "@sp+" and "@r3+" are post-increment while "@sp" and "@r3" are
        // plain indirect.
        return TextContains(text, "+") ? ocPostInc : ocIndirect;
    default:
        return ocMemory;
    }
}

void DisplaceOperand(std::string_view operand, int n, TOperandText& result)
{
    // A negative n gives "+-2", so "buf" displaced by -2 becomes "buf+-2".
    const std::string d = "+" + Decimal(n);
    std::string text;
    switch (OperandKind(operand)) {
    case ocOther:
        // A label gains a sum, so "buf" with 4 gives "buf+4"; "@r3" gives "@(4,r3)", and
        // "@(-6,fp)" gives "@(-6+2,fp)", which FrameDisplacement no longer reads.
        text = std::string(operand) + d;
        break;
    case ocIndirect:
        text = "@(" + Decimal(n) + "," + std::string(operand.substr(1)) + ")";
        break;
    case ocFrameDisp:
    case ocRegDisp: {
        const std::size_t comma = operand.find(',');
        if (comma == std::string_view::npos)
            CompileError(ecCannotDisplace);
        text = std::string(operand.substr(0, comma)) + d + std::string(operand.substr(comma));
        break;
    }
    default:
        // Immediates, registers, post-increment and memory operands cannot take a displacement.
        CompileError(ecCannotDisplace);
    }
    StoreWhole(result, text);
}

namespace {

// The decimal number that is the whole text, in value; false otherwise.
bool WholeDecimal(std::string_view text, int& value)
{
    if (text.empty())
        return false;
    // from_chars takes a leading minus but no plus, and fails when the number overflows int.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool IsLabelText(std::string_view text)
{
    // The backslash and dot match the names OperandSymbolName builds, "\abs" and "x.3"; a text
    // such as "3x" is refused.
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text.front())) || text.front() == '\\' ||
                          text.front() == '_'))
        return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '\\' || c == '.'))
            return false;
    return true;
}

}  // namespace

bool IsKnownEvenAddress(std::string_view operand)
{
    int d = 0;
    switch (OperandKind(operand)) {
    case ocFrameDisp: {
        std::int64_t slot = 0;
        // A displaced slot fails FrameDisplacement and so is not known to be even.
        return FrameDisplacement(operand, slot) && slot % 2 == 0;
    }
    case ocOther: {
        const std::size_t plus = operand.find('+');
        // A bare label counts as even; "buf+2" does too, but "buf+3" and "buf+x" do not.
        if (plus == std::string_view::npos)
            return IsLabelText(operand);
        return IsLabelText(operand.substr(0, plus)) && WholeDecimal(operand.substr(plus + 1), d) && d % 2 == 0;
    }
    default:
        return false;
    }
}

bool IsRoutineCallOpcode(std::string_view opcode) { return opcode == "bsr" || opcode == "jsr"; }

bool IsCallOrTrapOpcode(std::string_view opcode) { return IsRoutineCallOpcode(opcode) || opcode == "trapa"; }

void EmitTrap() { EmitInstruction("trapa", "#0", ""); }

void EmitStackReserve(int n)
{
    // The amount is rounded to even first, so 3 reserves 4; apart from 2 and 4, any amount, zero
    // too, uses sub.l.
    n = AlignEven(n);
    if (n == 2 || n == 4)
        EmitInstruction("subs", "#" + Decimal(n), "sp");
    else
        EmitInstruction("sub.l", "#" + Decimal(n), "sp");
}

void EmitStackRelease(int n)
{
    // Zero emits nothing; 6 and 8 are split into adds of 4 and 2 or two of 4, and larger or
    // negative amounts use add.l.
    n = AlignEven(n);
    switch (n) {
    case 0:
        return;
    case 2:
        EmitInstruction("adds", "#2", "sp");
        return;
    case 4:
        EmitInstruction("adds", "#4", "sp");
        return;
    case 6:
        EmitInstruction("adds", "#4", "sp");
        EmitInstruction("adds", "#2", "sp");
        return;
    case 8:
        EmitInstruction("adds", "#4", "sp");
        EmitInstruction("adds", "#4", "sp");
        return;
    default:
        EmitInstruction("add.l", "#" + Decimal(n), "sp");
    }
}

bool IsPowerOfTwo(bool lowByteOnly, std::int64_t value)
{
    // With lowByteOnly only bits 0..7 count, so 0x140 is tested as 0x40 and passes; otherwise the
    // value is cut to 32 bits, so 1<<32 becomes 0 and fails.
    const auto bits = static_cast<std::uint32_t>(lowByteOnly ? value & 0xFF : value);
    return bits != 0 && (bits & (bits - 1)) == 0;
}

// Log2 of 0 is taken as 0.
int Log2(std::uint32_t value)
{
    // The result is the floor, so 12 gives 3.
    int halvings = 0;
    while (value > 1) {
        value >>= 1;
        ++halvings;
    }
    return halvings;
}

void BitNumberOperand(std::int64_t mask, TOperandText& text)
{
    // The bit number is taken within a byte: 0x80 gives #7, and 0x400 gives Log2 10, which becomes
    // #2.
    text = "#" + Decimal(Log2(static_cast<std::uint32_t>(mask)) % 8);
}

void SymbolAsmName(const TSymbol* symbol, TOperandText& name)
{
    // Symbols of level 1 or below keep their name; deeper ones get "." and DeclNumber appended, as
    // in count.3.
    if (symbol->Level <= 1)
        name = symbol->Name;
    else
        StoreWhole(name, symbol->Name + ("." + Decimal(symbol->DeclNumber)));
}

void OperandSymbolName(TExprNode* leaf, TOperandText& text)
{
    const std::string name(leaf->Name.view());
    // Standard routines are tested first; the node's own name is lowered before the backslash is
    // added, so later readers of the node see the lower-case name.
    if (leaf->StdRoutine != stNone) {
        leaf->Name = LowerCase(name);
        StoreWhole(text, "\\" + leaf->Name.str());
    } else if ((leaf->Mode == omCall || leaf->Mode == omReserved) && leaf->GlobalCall != 0) {
        text = name;
    } else if (TextContains(name, ".") || leaf->DeclNumber == 0) {
        text = name;
    } else if (leaf->Mode == omLabel && leaf->DeclNumber < 0) {
        StoreWhole(text, "\\" + name);
    } else {
        StoreWhole(text, name + "." + Decimal(leaf->DeclNumber));
    }
}
