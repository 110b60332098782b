#pragma once
// File-name pieces as the three programs use them: "/" separates folders,
// the extension is the part from the last "." of the last name part on.

#include <string>
#include <string_view>

#include "asciitext.h"

// Position of the extension's "." in the name, npos when it has none.  The
// separator of folders is "/", or "\" for an include name in a source.
std::string::size_type ExtensionStart(std::string_view name, char separator = '/');
// ".pas" of "dir/prog.pas"; empty when there is no extension.
std::string FileExtension(const std::string& name);
// "prog.pas" of "dir/prog.pas".
std::string WithoutFolder(const std::string& name);
// The folder part of the name (up to and including the last "/"), or empty.
std::string FolderOf(const std::string& fileName);
// True for an existing regular file (not a folder, device or FIFO).
bool IsRegularFile(const std::string& name);
// The name with the extension added.  When no file of that name exists but
// one whose extension differs only in ASCII case does ("prog" and ".HEX"
// with "prog.hex" in the folder), that file's name: the first in byte order.
std::string WithExtensionInAnyCase(const std::string& name, std::string_view extension);
