#pragma once
// Type denoters, the TYPE section and constant expressions.

#include <cstdint>

#include "typedef.h"

// The H8's 16 MiB address space: no type, variable, record, frame or
// parameter area can be larger.
constexpr std::int64_t TargetAddressSpace = std::int64_t{1} << 24;
// A size or an extent in bytes, taken in 64 bits so that nothing wraps on
// the way; error 45 when the target cannot hold it.
std::int32_t TargetSize(std::int64_t bytes);

// Parses one type denoter at the current token; error 31 when none results.
void ParseTypeDenoter(TTypeDesc*& out);
// The TYPE section, called with the token after TYPE.
void ParseTypeSection();
// Parses an expression that must fold to a constant (error 25 otherwise) and
// gives its value and type.
void ParseConstExpression(TConstValue& value, TTypeDesc*& type);
