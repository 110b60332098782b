#include "scanner.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "asciitext.h"
#include "directives.h"
#include "errors.h"
#include "exprtree.h"
#include "real48.h"
#include "sourcefiles.h"
#include "workdef.h"

namespace {

// The number buffer holds at most this many characters; a longer number is
// refused, not shortened, unless only fraction digits that no longer change
// its value are left out.
constexpr size_t NumberBufferSize = 32;
// So many significant digits fix a REAL (40 bits, about 12 digits) with a
// wide margin; fraction digits after them may be dropped.
constexpr std::size_t KeptSignificantDigits = 20;
constexpr int MaxHexDigits = 8;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z';
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    const char u = AsciiUpper(c);
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// Whether a "}" after this byte closes a brace comment.  In a Shift-JIS
// source a "}" after a lead byte (0x81..0x84, 0x88..0x98) is the second byte
// of a double-byte character.  In a UTF-8 source every byte of a character
// of more than one byte is above 127, so no character takes a "}" with it:
// every "}" closes.
bool BraceClosesAfter(unsigned char previous)
{
    if (CurrentSource().Utf8)
        return true;
    return !((previous >= 0x81 && previous <= 0x84) || (previous >= 0x88 && previous <= 0x98));
}

// ------------------------------------------------------------- identifiers

void CheckRegisterName()
{
    static constexpr std::string_view Names[] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "FP", "SP"};
    for (std::string_view name : Names)
        if (Work.TokenName == name)
            CompileError(ecRegisterNameNotAllowed);
}

void LookupReservedWord()
{
    const size_t length = Work.TokenName.size();
    for (int code = Work.KeywordFirst[length] + 1;
         code <= LastKeywordToken && Work.KeywordTable[code].size() == length; ++code)
        if (Work.KeywordTable[code] == Work.TokenName) {
            Work.Token = static_cast<TToken>(code);
            return;
        }
}

void ScanIdentifier()
{
    Work.TokenName.clear();
    Work.Token = tkIdentifier;
    do {
        if (Work.TokenName.size() < SignificantLength)
            Work.TokenName += AsciiUpper(Work.CurChar);
        NextChar();
    } while (IsLetter(Work.CurChar) || IsDigit(Work.CurChar) || Work.CurChar == '_');
    const size_t length = Work.TokenName.size();
    if (length < 2 || length > 14)
        return;
    if (!Work.AllowRegisterNames)
        CheckRegisterName();
    LookupReservedWord();
}

// ----------------------------------------------------------------- numbers

void AppendNumberChar(std::string& text)
{
    if (text.size() == NumberBufferSize)
        CompileError(ecConstantOutOfRange);
    text += Work.CurChar;
    NextChar();
}

void ScanDigits(std::string& text)
{
    while (IsDigit(Work.CurChar))
        AppendNumberChar(text);
}

// Digits from the first non-zero one on.
std::size_t SignificantDigits(std::string_view text)
{
    const std::size_t first = text.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    std::size_t count = 0;
    for (char c : text.substr(first))
        count += IsDigit(c) ? 1 : 0;
    return count;
}

// A fraction digit may go when the digits before it already fix the REAL.
bool CanDropFractionDigit(std::string_view text)
{
    return SignificantDigits(text) >= KeptSignificantDigits;
}

// Fraction digits beyond the buffer are dropped once they no longer change
// the REAL; before that point a digit that does not fit is error 45.
void ScanFractionDigits(std::string& text)
{
    while (IsDigit(Work.CurChar)) {
        if (text.size() == NumberBufferSize && CanDropFractionDigit(text))
            NextChar();
        else
            AppendNumberChar(text);
    }
}

// The exponent needs its own characters: fraction digits that no longer
// change the REAL make room for it; integer digits and the exponent never go.
void ScanExponent(std::string& text)
{
    std::string exponent;
    AppendNumberChar(exponent);
    const char c = Work.CurChar;
    if (c != '+' && c != '-' && !IsDigit(c))
        CompileError(ecConstantOutOfRange);
    AppendNumberChar(exponent);
    ScanDigits(exponent);
    const bool hasFraction = text.find('.') != std::string::npos;
    while (text.size() + exponent.size() > NumberBufferSize && hasFraction && IsDigit(text.back()) &&
           CanDropFractionDigit(std::string_view(text).substr(0, text.size() - 1)))
        text.pop_back();
    if (text.size() + exponent.size() > NumberBufferSize)
        CompileError(ecConstantOutOfRange);
    text += exponent;
}

void ScanFraction(std::string& text)
{
    AppendNumberChar(text);
    ScanFractionDigits(text);
    if (AsciiUpper(Work.CurChar) == 'E')
        ScanExponent(text);
}

void ConvertNumber(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long long whole = std::strtoll(text.c_str(), &end, 10);
    if (*end == '\0' && errno == 0 && whole <= INT32_MAX) {
        Work.TokenInt = static_cast<std::int32_t>(whole);
        Work.Token = tkInteger;
        return;
    }
    // Read exactly, whatever locale the window's toolkit set, and rounded
    // once to the nearest REAL.
    if (!DecimalToReal48(text, Work.TokenReal))
        CompileError(ecConstantOutOfRange);
    Work.Token = tkReal;
}

void ScanNumber()
{
    std::string text;
    ScanDigits(text);
    if (AsciiUpper(Work.CurChar) == 'E')
        ScanExponent(text);
    else if (Work.CurChar == '.' && PeekSourceChar() != '.')
        ScanFraction(text);
    ConvertNumber(text);
}

void ScanHexNumber()
{
    NextChar();
    Work.TokenInt = 0;
    Work.Token = tkInteger;
    if (HexValue(Work.CurChar) < 0)
        CompileError(ecConstantOutOfRange);
    std::uint32_t value = 0;
    for (int digits = 1; HexValue(Work.CurChar) >= 0; ++digits) {
        if (digits > MaxHexDigits)
            CompileError(ecConstantOutOfRange);
        value = value * 16 + static_cast<std::uint32_t>(HexValue(Work.CurChar));
        Work.TokenInt = static_cast<std::int32_t>(value);
        NextChar();
    }
}

// ----------------------------------------------------------------- strings

void AppendStringChar(TStringPiece*& last, int count, char c)
{
    if (count % 8 == 0) {
        TStringPiece* piece = NewStringPiece();
        if (last == nullptr)
            Work.TokenString = piece;
        else
            last->Next = piece;
        last = piece;
    }
    last->Text += c;
}

void FreeTokenString()
{
    while (Work.TokenString != nullptr) {
        TStringPiece* next = Work.TokenString->Next;
        FreeStringPiece(Work.TokenString);
        Work.TokenString = next;
    }
}

void ScanStringLiteral()
{
    Work.Token = tkString;
    Work.InStringLiteral = true;
    // The pieces of a string token that no constant took (the parser refused
    // it) are still here.
    FreeTokenString();
    // An error inside the literal leaves the pieces read so far to no one.
    struct PiecesGuard {
        bool done = false;
        ~PiecesGuard() { if (!done) FreeTokenString(); }
    } guard;
    TStringPiece* last = nullptr;
    int count = 0;
    NextChar();
    for (;;) {
        if (Work.CurChar == '\'') {
            NextChar();
            if (Work.CurChar != '\'')
                break;
        }
        AppendStringChar(last, count++, Work.CurChar);
        NextChar();
    }
    guard.done = true;
    Work.InStringLiteral = false;
    if (count == 1) {
        Work.Token = tkChar;
        Work.TokenChar = Work.TokenString->Text[0];
        FreeStringPiece(Work.TokenString);
        Work.TokenString = nullptr;
    }
}

// ---------------------------------------------------------------- comments

void SkipBraceComment()
{
    NextChar();
    if (!ParseDirective(false)) {
        unsigned char previous = 0;
        while (Work.CurChar != '}' || !BraceClosesAfter(previous)) {
            previous = static_cast<unsigned char>(Work.CurChar);
            NextChar();
        }
        NextChar();
    }
    Work.Token = tkComment;
    OpenPendingInclude();
}

void SkipParenStarComment()
{
    if (!ParseDirective(true)) {
        for (;;) {
            if (Work.CurChar != '*') {
                NextChar();
                continue;
            }
            NextChar();
            if (Work.CurChar == ')')
                break;
        }
        NextChar();
    }
    Work.Token = tkComment;
    OpenPendingInclude();
}

void SkipLineComment()
{
    DropSourceLine();
    Work.CurChar = ' ';
    Work.Token = tkComment;
}

// --------------------------------------------------------------- operators

void ScanLParen()
{
    NextChar();
    if (Work.CurChar == '*') {
        NextChar();
        SkipParenStarComment();
    } else {
        Work.Token = tkLParen;
    }
}

void ScanSlash()
{
    NextChar();
    if (Work.CurChar == '/')
        SkipLineComment();
    else
        Work.Token = tkSlash;
}

// The token of c, or (when c2 follows) the token of the pair.
void ScanPair(TToken single, char c2, TToken pair)
{
    NextChar();
    if (Work.CurChar == c2)
        SetTokenAndAdvance(pair);
    else
        Work.Token = single;
}

void ScanLess()
{
    NextChar();
    if (Work.CurChar == '=')
        SetTokenAndAdvance(tkLessEqual);
    else if (Work.CurChar == '>')
        SetTokenAndAdvance(tkNotEqual);
    else
        Work.Token = tkLess;
}

TToken SingleCharToken(char c)
{
    switch (c) {
    case '+': return tkPlus;
    case '-': return tkMinus;
    case '=': return tkEqual;
    case ';': return tkSemicolon;
    case ',': return tkComma;
    case ')': return tkRParen;
    case '[': return tkLBracket;
    case ']': return tkRBracket;
    case '^': return tkCaret;
    case '@': return tkAt;
    case '}': return tkRBrace;
    default: return tkNone;
    }
}

void ScanToken()
{
    const char c = AsciiUpper(Work.CurChar);
    if (c >= 'A' && c <= 'Z')
        return ScanIdentifier();
    if (IsDigit(c))
        return ScanNumber();
    switch (c) {
    case '$': return ScanHexNumber();
    case '\'': return ScanStringLiteral();
    case '{': return SkipBraceComment();
    case '(': return ScanLParen();
    case '/': return ScanSlash();
    case '*': return ScanPair(tkStar, ')', tkStarRParen);
    case ':': return ScanPair(tkColon, '=', tkAssign);
    case '.': return ScanPair(tkPeriod, '.', tkDotDot);
    case '<': return ScanLess();
    case '>': return ScanPair(tkGreater, '=', tkGreaterEqual);
    default: break;
    }
    const TToken single = SingleCharToken(c);
    if (single == tkNone)
        CompileError(ecInvalidDoubleByteCharacter);
    SetTokenAndAdvance(single);
}

}  // namespace

void InitScanner()
{
    Work.InStringLiteral = false;
    Work.CurChar = ' ';
    Work.SourceLineCount = 0;
    // With no source file open (FileDepth -1) there is no entry to reset.
    if (Work.FileDepth < 0 || Work.FileDepth >= MaxSourceFiles)
        return;
    DropSourceLine();
    CurrentSource().Line.clear();
    CurrentSource().Indent = 0;
}

void NextChar()
{
    Work.CurChar = TakeSourceChar();
}

void SetTokenAndAdvance(TToken code)
{
    Work.Token = code;
    NextChar();
}

void Expect(TToken token, TErrorCode n)
{
    if (Work.Token != token)
        CompileError(n);
}

void ExpectAndSkip(TToken token, TErrorCode n)
{
    Expect(token, n);
    NextToken();
}

void NextToken()
{
    for (;;) {
        while (Work.CurChar == ' ' || Work.CurChar == '\t')
            NextChar();
        Work.TokenColumn = SourceColumn();
        ScanToken();
        if (Work.Token == tkComment)
            continue;
        if (!TopCond()) {
            if (Work.Token == tkString)
                FreeTokenString();
            continue;
        }
        return;
    }
}
