#pragma once
// Each program remembers the folder of the last file it was given, in section
// "PATH", key "PATH" of its INI file, so that its open dialog starts there.

#include <string>

// The program's own name ("tarvel", "wendlow", "talbrook"); names the INI
// file.  Until it is set, the name of the running executable is used.
void SetProgramName(const std::string& name);
std::string ProgramName();

// The INI file: the program's name with ".ini", in the configuration folder.
std::string IniFileName();

// The windows remember the folder of every file they are given; a relative
// name is stored as the absolute folder it stands in.  The console faces
// leave the INI file alone.
void SaveLastFolder(const std::string& fileName);
std::string ReadLastFolder();
