#pragma once

#include <string_view>

void DropUnusedBaseSave(std::string_view baseText, std::string_view slotText);
// first: the WITH statement's first line in the buffer (-1 when it has
// left the buffer).
void DropBaseReloadsWithoutCall(int first, std::string_view baseText, std::string_view slotText);
