#pragma once
// The compiler's version and date: shown in the about box and written into
// the banner line of every ".asm" file.

#include <string_view>

constexpr std::string_view TarvelVersion = "Ver 8.11  by Ostrand";
constexpr std::string_view TarvelProductDate = "Aug.26 2014";
