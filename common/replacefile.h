#pragma once
// An output file that replaces its target whole or not at all: the text is
// written into a fresh temporary file beside the target, and only the
// finished, synced file is renamed over the target.  Until then an earlier
// target stays as it was.  The temporary file is removed when the writer
// gives up, and also when SIGTERM, SIGINT, SIGHUP or SIGXFSZ end the program
// while it is being written.  A target that is a symbolic link is replaced
// by the new file: the file the link points to is never written.
//
// One temporary file at a time: the removal on a signal knows one name.

#include <string>

// Creates a fresh temporary file beside the target for writing and returns
// its descriptor, its name in `temporary`; -1 (errno set) when none can be
// created.
int CreateTemporaryBeside(const std::string& target, std::string& temporary);

// Renames the temporary file, whose bytes the caller has synced and whose
// descriptor it has closed, over the target and syncs the folder.  False
// (errno set) when the rename fails; the temporary file is then removed.
bool MoveTemporaryOver(const std::string& temporary, const std::string& target);

// Removes the temporary file: the target stays as it was.
void RemoveTemporary(const std::string& temporary);
