#pragma once
// The file to send: read from disk, shown in the editor, taken from the
// editor when a send starts; and the console face that sends it without a
// window.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sendlines.h"

// The file's bytes; false with the reason when it cannot be read (a folder
// or a device counts as unreadable).
bool ReadSendFile(const std::string& fileName, std::string& bytes, std::string& reason);

// The warning for a file that cannot be read: "file not found" and the
// name, or "read failed" and the reason.
std::string LoadFailureMessage(const std::string& fileName, const std::string& reason);

// Reads the file; when it cannot be read, shows the warning and returns
// false.  (The window remembers the file's folder before; the console
// leaves the INI alone.)
bool LoadSendFile(const std::string& fileName, std::string& bytes);

// The editor's text (UTF-8) for the file's bytes (CP932): the lines as a
// send would take them, joined by "\n".  A final line end starts no line
// when the text is sent, so an empty last line keeps one after it.
std::string EditorTextOf(std::string_view bytes);

// The editor's text as the lines to send: CP932 bytes.
TSendText SnapshotOf(std::string_view editorText);

// A file loaded into the editor.  Its lines keep their bytes, so that a line
// the user did not edit goes out as the file has it, also where its bytes
// are no CP932 (shown as U+FFFD) or a CP932 character has a second code.
class TLoadedFile {
public:
    TLoadedFile() = default;
    explicit TLoadedFile(std::string_view bytes);

    // The editor's text: as EditorTextOf the bytes.
    const std::string& EditorText() const { return editorText_; }
    // The lines to send for the editor's lines (UTF-8, one for each of the
    // editor's lines): the file's bytes for a line that reads as a line of
    // the file after the one matched last, the CP932 form of the others.
    TSendText SendTextOf(const std::vector<std::string>& editorLines) const;

private:
    std::vector<std::string> lineBytes_;
    // The file's line numbers (from 0, rising) for each editor text.
    std::unordered_map<std::string, std::vector<std::size_t>> linesByText_;
    std::string editorText_;
};

// `talbrook FILE` without a display: remembers the file's folder, loads it,
// sends it with the INI file's port settings, prints the line numbers and the
// result.  Returns the exit status: 0 only when every line was sent.  An empty
// file is reported and sends nothing.  Ctrl-C (SIGINT) or SIGTERM aborts the
// send as the window's abort button does.
int RunConsoleSend(const std::string& fileName);

// The caption of the sender's messages: the application's title.
inline const char* const SenderTitle = "TALBROOK";
