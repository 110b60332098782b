#pragma once
// RECORD types with their field layout and variant parts.

#include <cstdint>

#include "typedef.h"

// What the field lists of one record share: the tree of all its field
// names, variant fields included, so that no name is used twice.
struct TRecordContext {
    TSymbol* FieldTree = nullptr;
    std::int32_t ListStart = 0;     // start offset of the field list being parsed
};

// Called with RECORD current; returns after END.
void ParseRecordType(TTypeDesc*& out);
// One field list laid out from the start offset, with its optional CASE part.
void ParseFieldList(TTypeDesc*& out, std::int32_t start, TRecordContext& context);
// The CASE part of a field list; nothing when the token is not CASE.
void ParseVariantPart(TTypeDesc* record, TRecordContext& context);
