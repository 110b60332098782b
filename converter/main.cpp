// Wendlow: converts an Intel HEX file into a Motorola S-record file.

#include <string>

#include "console.h"
#include "hex2srec.h"
#include "lastfolder.h"

namespace {

// Without a display the named file is converted on the console, through the
// same entry as the window's command-line file.
int ConvertOnConsole(const std::string& fileName)
{
    return ConvertNamedFile(fileName) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    SetProgramName("wendlow");
    return RunProgram(argc, argv, {"usage: wendlow FILE.hex", "wendlow-window.so", ConvertOnConsole});
}
