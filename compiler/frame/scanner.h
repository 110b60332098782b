#pragma once
// The scanner: NextToken leaves the next token in Work.Token and its value
// in TokenName, TokenInt, TokenReal, TokenChar or TokenString.

#include <string>

#include "errors.h"
#include "typedef.h"

void InitScanner();
void NextToken();
void NextChar();
void SetTokenAndAdvance(TToken code);
// Error n unless the current token is the given one.
void Expect(TToken token, TErrorCode n);
// The same, and the token is passed over.
void ExpectAndSkip(TToken token, TErrorCode n);

// Identifiers keep this many significant characters.
constexpr int SignificantLength = 23;
