#pragma once
// Constant data written into the code stream as "db" lines (counted
// strings, quoted runs, REAL bytes), the operand-size suffixes and the
// small helpers the code generators share with them.

#include <cstdint>
#include <string>
#include <string_view>

#include "typedef.h"

// 1, 2, 4 ... 16384: the factors the code generators turn into shifts.
bool IsSmallPowerOfTwo(std::int32_t value);
// ".w" for 1 or 2 bytes, ".l" for any other size.
std::string_view WordLongSuffix(std::int32_t size);
// ".b", ".w" or ".l" (any size other than 1 and 2).
std::string_view SizeSuffix(std::int32_t size);
std::string_view NodeSizeSuffix(const TExprNode* node);

// A number as data: decimal, right-aligned in three columns ("  7").
std::string DataByte(int value);
// Codes 32..126 and the half-width katakana 161..223.
bool IsPrintableChar(unsigned char c);
bool IsPrintableText(std::string_view text);

// The first 32 characters between quotes, on as many lines as the quote
// characters inside them need.
void EmitQuotedData(std::string_view text);
// The first 48 characters: quoted when all printable, else one numeric
// line per character.
void EmitDataChunk(std::string_view text);
// The text of a string constant (its pieces are consumed) or of a CHAR
// constant, cut to maxLength characters.
std::string StringConstText(TConstValue& value, int maxLength);
// The count line, then the text in chunks of 32.
void EmitCountedData(int count, std::string_view text);
// A string or CHAR constant (a string's pieces are consumed) as counted
// data, cut to maxLength and padded with one blank so that the length byte
// and the text fill an even (or, for the second, an odd) number of bytes.
void EmitStringConstEven(TConstValue& value, int maxLength);
void EmitStringConstOdd(TConstValue& value, int maxLength);
// The six bytes of a REAL in target order: exponent, then sign and
// mantissa from the most significant byte.
void EmitRealData(const TReal48& value);
// Pushes the maximum length (size - 1) of a string type as a word.
void EmitPushMaxLength(std::int32_t size);
