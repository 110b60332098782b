#pragma once
// Which encoding a source file is read in.  Sources are Shift-JIS (CP932)
// text; a file whose bytes above 127 all form well-formed UTF-8 sequences is
// read as UTF-8 instead, which only a few lines of the scanner and the
// status line tell apart.

#include <cstdio>

// Whether every byte above 127 of the file belongs to a well-formed UTF-8
// sequence (no overlong form, no surrogate, nothing past U+10FFFF); true for
// a file of ASCII bytes.  Reads the file from its start and leaves it at its
// start again; false when it cannot be read (the reading of its lines then
// reports why).
bool HoldsOnlyUtf8(std::FILE* file);
