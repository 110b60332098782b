#pragma once
// The scanner: NextToken leaves the next token in Work.Token and its value
// in TokenName, TokenInt, TokenReal, TokenChar or TokenString.

#include <string>

#include "typedef.h"

void InitScanner();
void NextToken();
void NextChar();
void ReadSourceLine();
// Opens the named file as source entry d with its size, folder and path;
// false when it is no regular file or cannot be opened.
bool OpenSourceEntry(int d, const std::string& name);
void SetTokenAndAdvance(TToken code);
// Error n unless the current token is the given one.
void Expect(TToken token, int n);

// Identifiers keep this many significant characters.
constexpr int SignificantLength = 23;
