// Tarvel: compiles a Pascal source into H8 assembly text.

#include <chrono>
#include <string>

#include "console.h"
#include "driver.h"
#include "errors.h"
#include "lastfolder.h"
#include "namedfile.h"
#include "version.h"

namespace {

// Without a display the named file is compiled on the console, through the
// same entry as the window's command-line file.  The pause before a
// compilation is there for a window to paint; the console has none.  An
// error is told in the form that editors and terminals know.
int CompileOnConsole(const std::string& fileName)
{
    SetCompilePause(std::chrono::milliseconds(0));
    SetErrorDisplay(PrintErrorReport);
    return CompileNamedFile(fileName) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    SetProgramName("tarvel");
    const TProgramFaces faces{
        "usage: tarvel [--console] FILE.pas",
        "Compiles FILE.pas (with its include files) into FILE.asm beside it.",
        "tarvel-window.so",
        VersionLineOf(CompilerTitle, std::string(TarvelVersion), std::string(TarvelProductDate)),
        CompileOnConsole,
    };
    return RunProgram(argc, argv, faces);
}
