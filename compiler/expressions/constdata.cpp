/*
 * Emits assembler data and picks operand size suffixes. A string constant becomes a count byte and
 * then db lines in chunks of 32 characters. Printable text is quoted and split where both quote
 * kinds occur; any other text is written as one decimal byte per line. The even and odd variants
 * add one blank so that the count byte and the text together have the parity wanted. Reals go out
 * as bytes in target order, and EmitPushMaxLength pushes a string's maximum length.
 */
#include "constdata.h"

#include "emitter.h"
#include "exprtree.h"
#include "real48.h"
#include "regpool.h"

namespace {

// QuotedLimit caps one quoted db line and ChunkLimit one chunk; EmitCountedData passes at most
// CountedChunk characters per chunk.
constexpr std::size_t QuotedLimit = 32;
constexpr std::size_t ChunkLimit = 48;
constexpr std::size_t CountedChunk = 32;

// Pads with one blank when the text's length has the given parity, so that
// the length byte and the text together have the other parity.
void EmitPaddedString(TConstValue& value, int maxLength, bool padEvenLength)
{
    std::string text = StringConstText(value, maxLength);
    const int n = static_cast<int>(text.size());
    if ((n % 2 == 0) == padEvenLength)
        text += ' ';
    EmitCountedData(n, text);
}

} // namespace

bool IsSmallPowerOfTwo(std::int32_t value)
{
    // Only 1 through 16384, that is 2^0 to 2^14; 0, negatives and 32768 give false.
    for (std::int32_t p = 1; p <= 16384; p *= 2)
        if (value == p)
            return true;
    return false;
}

std::string_view WordLongSuffix(std::int32_t size)
{
    // A byte size also gets .w, since there is no byte form with this suffix choice.
    return size == 1 || size == 2 ? ".w" : ".l";
}

std::string_view SizeSuffix(std::int32_t size)
{
    // Any size that is not 1 or 2, including 0 for a nil type, gives .l.
    if (size == 1)
        return ".b";
    if (size == 2)
        return ".w";
    return ".l";
}

std::string_view NodeSizeSuffix(const TExprNode* node)
{
    return SizeSuffix(node->ExprType ? node->ExprType->Size : 0);
}

std::string DataByte(int value)
{
    std::string digits = std::to_string(value);
    // Right-aligned to three columns, so 7 gives "  7"; longer numbers are left unchanged.
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), ' ');
    return digits;
}

bool IsPrintableChar(unsigned char c)
{
    return (c >= 32 && c <= 126) || (c >= 161 && c <= 223);
}

bool IsPrintableText(std::string_view text)
{
    for (const char c : text)
        if (!IsPrintableChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string StringConstText(TConstValue& value, int maxLength)
{
    std::string text;
    if (value.Kind == ckString) {
        String255 flat;
        FlattenStringConst(value.Pieces, flat);
        text = flat.str();
    } else {
        // A CHAR constant becomes the single character of its Ord.
        text.assign(1, static_cast<char>(value.Ord));
    }
    // A negative maxLength means no limit.
    if (maxLength >= 0 && text.size() > static_cast<std::size_t>(maxLength))
        text.resize(static_cast<std::size_t>(maxLength));
    return text;
}

void EmitQuotedData(std::string_view text)
{
    text = text.substr(0, QuotedLimit);
    if (text.empty())
        return;
    const std::size_t apostrophe = text.find('\'');
    const std::size_t quote = text.find('"');
    // Apostrophes quote the text unless it holds one, in which case double quotes do.
    if (apostrophe == std::string_view::npos) {
        EmitInstruction("db", "'" + std::string(text) + "'", "");
    } else if (quote == std::string_view::npos) {
        EmitInstruction("db", "\"" + std::string(text) + "\"", "");
    } else {
        // Split before the later of the two first quotes: each half then
        // holds only one kind.
        const std::size_t later = apostrophe > quote ? apostrophe : quote;
        // For a'b"c the later first quote is at 3, giving a'b and "c; each half goes through
        // again.
        EmitQuotedData(text.substr(0, later));
        EmitQuotedData(text.substr(later));
    }
}

void EmitDataChunk(std::string_view text)
{
    text = text.substr(0, ChunkLimit);
    if (IsPrintableText(text)) {
        EmitQuotedData(text);
        return;
    }
    // Text with any unprintable byte goes out one byte per db line.
    for (const char c : text)
        EmitInstruction("db", DataByte(static_cast<unsigned char>(c)), "");
}

void EmitCountedData(int count, std::string_view text)
{
    // The count comes from the caller and may be smaller than the text, so a padding blank stays
    // outside it.
    EmitInstruction("db", DataByte(count), "");
    while (!text.empty()) {
        EmitDataChunk(text.substr(0, CountedChunk));
        text.remove_prefix(text.size() < CountedChunk ? text.size() : CountedChunk);
    }
}

void EmitStringConstEven(TConstValue& value, int maxLength)
{
    EmitPaddedString(value, maxLength, true);
}

void EmitStringConstOdd(TConstValue& value, int maxLength)
{
    EmitPaddedString(value, maxLength, false);
}

void EmitRealData(const TReal48& value)
{
    std::string text;
    for (const TByte byte : Real48ToTargetOrder(value)) {
        if (!text.empty())
            text += ',';
        text += DataByte(byte);
    }
    EmitInstruction("db", text, "");
}

void EmitPushMaxLength(std::int32_t size)
{
    TOperandText reg;
    AllocRegister(reg);
    // A size of 256 pushes 255 as a word, through a pooled register that is released afterwards.
    EmitInstruction("mov.w", "#" + std::to_string(size - 1), reg.view());
    EmitInstruction("mov.w", reg.view(), "@-sp");
    ReleaseRegister(reg.view());
}
