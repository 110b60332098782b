#pragma once
// A small INI reader and writer.  Reading a missing file, section or key gives
// an empty text.  A write keeps every other section, key and line as it was,
// each line with its own line end (LF or CR LF; added lines take the file's),
// and reaches the disk at once: the new text goes to a temporary file beside
// the INI file, which is then renamed over it.  An INI file that is a
// symbolic link is written through: the link stays, and the file it leads to
// is the one replaced.
// Section and key names are matched ignoring ASCII case, as INI files are.

#include <string>

std::string IniReadString(const std::string& path, const std::string& section, const std::string& key);

// Returns false when the file could not be written; the old file is then
// left as it was.
bool IniWriteString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value);

// The user's configuration folder with its trailing "/": $XDG_CONFIG_HOME,
// or ~/.config when that is unset or empty.
std::string ConfigFolder();
