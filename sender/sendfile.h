#pragma once
// Reading the file to send, and the console face that sends it without a
// window.

#include <string>

// The file's bytes; false with the reason when it cannot be read (a folder
// or a device counts as unreadable).
bool ReadSendFile(const std::string& fileName, std::string& bytes, std::string& reason);

// `talbrook FILE` without a display: remembers the file's folder, loads it,
// sends it with the INI file's port settings, prints the line numbers and the
// result.  Returns the exit status: 0 only when every line was sent.
int RunConsoleSend(const std::string& fileName);

// The caption of the sender's messages: the application's title.
inline const char* const SenderTitle = "TALBROOK";
