#pragma once
// How a program starts: with one file name and no display it works on the
// console; with a display it loads its window from the module beside the
// executable, so that a console run never loads the window libraries.

#include <string>

// True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool HasDisplay();

enum class TFace {
    Console,    // one file, no display
    Window,     // a display: the window opens, with the file when one is named
    Help,       // -h or --help: the usage on standard output, status 0
    Usage,      // no file without a display, or more than one parameter: status 2
};

// Which face the command line and the display ask for.
TFace ChooseFace(int argc, char** argv, bool display);

// The two faces of one program.
struct TProgramFaces {
    const char* Usage;          // "usage: tarvel FILE.pas"
    const char* WindowModule;   // file name of the window module, beside the executable
    int (*Console)(const std::string& fileName);   // the work without a window; the exit status
};

// Chooses the face and runs it; returns the program's exit status.
int RunProgram(int argc, char** argv, const TProgramFaces& faces);

// The entry every window module exports: runs the window on the program's
// command line and returns the exit status.
extern "C" int RunWindowFace(int argc, char** argv);
inline constexpr const char* WindowFaceEntry = "RunWindowFace";

// Loads the module of that file name from the executable's folder and runs
// its window; exit status 1 when it cannot be loaded.
int RunWindowModule(const char* moduleFile, int argc, char** argv);
