#pragma once
// The sender's about box texts, shown by the window and by --version.

inline constexpr const char* SenderProductName = "AUX 送信   by Ostrand";
// With an ideographic space after "Version".
inline constexpr const char* SenderVersion = "Version\u30001.2a";
inline constexpr const char* SenderProductDate = "May 21 2008";
