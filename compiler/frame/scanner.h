#pragma once
// The scanner: NextToken leaves the next token in Work.Token and its value
// in TokenName, TokenInt, TokenReal, TokenChar or TokenString.

void InitScanner();
void NextToken();
void NextChar();
void ReadSourceLine();
