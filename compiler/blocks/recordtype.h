#pragma once
// RECORD types with their field layout and variant parts.

#include "typedef.h"

// Called with RECORD current; returns after END.
void ParseRecordType(TTypeDesc*& out);
