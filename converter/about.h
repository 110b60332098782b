#pragma once
// The converter's about box texts, shown by the window and by --version.

inline constexpr const char* ConverterProductName = "Wendlow";
inline constexpr const char* ConverterVersion = "Version 1.3  by Ostrand";
inline constexpr const char* ConverterProductDate = "Jan 4 2014";
