#pragma once

#include <string_view>

void DropUnusedBaseSave(std::string_view baseText, std::string_view slotText);
