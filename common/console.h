#pragma once
// How a program starts: with one file name and no display (or with
// --console) it works on the console; with a display it loads its window
// from the module beside the executable, so that a console run never loads
// the window libraries.  In both faces the exit status tells how the last
// piece of work ended.

#include <string>

// True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool HasDisplay();

enum class TFace {
    Console,    // one file, and no display or --console
    Window,     // a display: the window opens, with the file when one is named
    Help,       // -h or --help: the help on standard output, status 0
    Version,    // -V or --version: the about box's texts on standard output, status 0
    Usage,      // no file without a window, more than one file, an unknown option: status 2
};

// The exit statuses of the three programs.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// What a command line asks for: the face, and the file named (empty when
// none).  "-c"/"--console" takes the console face; any other parameter that
// starts with "-" (but "-" itself) is an option the program does not have,
// and the usage names the first one.  "--" ends the options, so that a file
// whose name starts with "-" can be named.
struct TCommandLine {
    TFace Face = TFace::Usage;
    std::string FileName;
    std::string RefusedOption;  // the first unknown option, or empty
};

TCommandLine ParseCommandLine(int argc, char** argv, bool display);
TFace ChooseFace(int argc, char** argv, bool display);

// The two faces of one program and its texts.
struct TProgramFaces {
    const char* Usage;          // "usage: tarvel [--console] FILE.pas"
    const char* Purpose;        // one line for --help: what the program does with the file
    const char* WindowModule;   // file name of the window module, beside the executable
    std::string VersionLine;    // the about box's product, version and date
    int (*Console)(const std::string& fileName);   // the work without a window; the exit status
};

// The text --help prints: the usage line, the purpose and the options.
std::string HelpText(const TProgramFaces& faces);

// The about box's three texts on one line, as --version prints them.
std::string VersionLineOf(const std::string& product, const std::string& version, const std::string& date);

// Chooses the face and runs it; returns the program's exit status.
int RunProgram(int argc, char** argv, const TProgramFaces& faces);

// The entry every window module exports: runs the window on the program's
// command line and returns the exit status.
extern "C" int RunWindowFace(int argc, char** argv);
inline constexpr const char* WindowFaceEntry = "RunWindowFace";

// Loads the module of that file name from the executable's folder (or from
// the module folder of an installed program) and runs its window; exit
// status 1 when it cannot be loaded.
int RunWindowModule(const char* moduleFile, int argc, char** argv);

// The window notes how each piece of work it started ended (a compilation, a
// conversion, a send, a file that could not be loaded); the last one is the
// window face's exit status.  A window closed without any work exits with 0.
void NoteWorkResult(bool succeeded);
int LastWorkStatus();
void ResetWorkStatus();
