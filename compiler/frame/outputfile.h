#pragma once
// The ".asm" file, written whole or not at all: Work.OutputFile writes into
// a temporary file beside Work.OutputPath, which takes the place of the
// ".asm" file only when it is complete (the text of a finished compilation,
// or the text up to an error with its report).  An earlier ".asm" file stays
// as it was when the compiler cannot write, is ended by a signal, or another
// compilation of the same file finishes first or later: each one replaces
// the file with its own whole text.

// Creates the temporary file for Work.OutputPath as Work.OutputFile; false
// (errno set) when it cannot be created.
bool CreateOutputFile();

// Writes out what is buffered, syncs it to the disk, closes the file and puts
// it in place of the ".asm" file.  False (errno set) when any step fails: the
// temporary file is then removed and the earlier ".asm" file left as it was.
// An output file that a test opened itself, without a temporary file, is
// only closed.
bool CommitOutputFile();

// Closes the output file without putting it in place: the earlier ".asm"
// file stays as it was.
void DiscardOutputFile();
