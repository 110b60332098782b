#pragma once
// Type denoters, the TYPE section and constant expressions.

#include "typedef.h"

// Parses one type denoter at the current token; error 31 when none results.
void ParseTypeDenoter(TTypeDesc*& out);
// The TYPE section, called with the token after TYPE.
void ParseTypeSection();
// Parses an expression that must fold to a constant (error 25 otherwise) and
// gives its value and type.
void ParseConstExpression(TConstValue& value, TTypeDesc*& type);
