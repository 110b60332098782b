/*
 * Decides how a program starts from its command line and environment, then runs that face. Help,
 * version and usage texts are printed here. The console face is called through the TProgramFaces
 * function pointer. The window face is loaded at run time from a shared module, found beside the
 * executable or in the installed module folder. ParseCommandLine does the parsing and RunProgram
 * acts on its result. A process-wide atomic status keeps the outcome of the last piece of window
 * work, which is read back as the exit status.
 */
#include "console.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "lastfolder.h"

namespace {

// Starts at ExitDone, so a window closed without any work exits with 0. It is atomic, so reads and
// writes from different threads do not race.
std::atomic<int> lastWorkStatus{ExitDone};

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The folder of the running executable, with its trailing "/"; empty when
// the system does not say.
std::string ExecutableFolder()
{
    char path[PATH_MAX];
    // readlink does not add a terminating null, so one byte is kept back and the length is taken
    // from n. A failure (-1) or an empty result gives an empty folder.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string_view text(path, static_cast<std::size_t>(n));
    const std::size_t slash = text.rfind('/');
    // Keeps the trailing slash, so that a module file name can be appended directly.
    return slash == std::string_view::npos ? std::string() : std::string(text.substr(0, slash + 1));
}

bool IsOption(std::string_view parameter, const char* shortForm, const char* longForm)
{
    return parameter == shortForm || parameter == longForm;
}

// The module beside the executable, as in the build folder; else the one
// of an installed program, in the module folder under lib/.
std::string WindowModulePath(const std::string& executableFolder, const char* moduleFile)
{
    const std::string beside = executableFolder + moduleFile;
    if (::access(beside.c_str(), F_OK) == 0)
        return beside;
    return executableFolder + H8_MODULE_FOLDER_FROM_BIN + moduleFile;
}

}  // namespace

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

TCommandLine ParseCommandLine(int argc, char** argv, bool display)
{
    bool help = false, version = false, console = false, optionsEnded = false;
    std::string refused;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view parameter = argv[i];
        // Parameters shorter than two characters, such as "-" or "", and everything after "--"
        // count as file names.
        if (optionsEnded || parameter.size() < 2 || parameter[0] != '-')
            files.emplace_back(parameter);
        else if (parameter == "--")
            optionsEnded = true;
        else if (IsOption(parameter, "-h", "--help"))
            help = true;
        else if (IsOption(parameter, "-V", "--version"))
            version = true;
        else if (IsOption(parameter, "-c", "--console"))
            console = true;
        else if (refused.empty())
            refused = parameter;
    }
    // Help wins over version, which wins over any error, so "-x -h" still prints the help. A
    // single file or none opens the window when there is a display, unless --console was given.
    // Two files or an unknown option give the usage.
    TCommandLine line;
    if (help)
        line.Face = TFace::Help;
    else if (version)
        line.Face = TFace::Version;
    else if (!refused.empty() || files.size() > 1)
        line.Face = TFace::Usage;
    else if (files.empty())
        line.Face = display && !console ? TFace::Window : TFace::Usage;
    else
        line.Face = display && !console ? TFace::Window : TFace::Console;
    // With more than one file no name is kept, since the face is then Usage.
    if (files.size() == 1)
        line.FileName = files.front();
    line.RefusedOption = refused;
    return line;
}

TFace ChooseFace(int argc, char** argv, bool display)
{
    return ParseCommandLine(argc, argv, display).Face;
}

std::string HelpText(const TProgramFaces& faces)
{
    return std::string(faces.Usage) + "\n" + faces.Purpose +
           "\n"
           "With a display the window opens; without one, or with --console, the work\n"
           "is done on the console.\n"
           "  -c, --console   work on the console even when a display is there\n"
           "  -V, --version   print the version and exit\n"
           "  -h, --help      print this help and exit\n"
           "Exit status: 0 done, 1 failed, 2 wrong command line.\n";
}

std::string VersionLineOf(const std::string& product, const std::string& version, const std::string& date)
{
    return product + ", " + version + ", " + date;
}

int RunWindowModule(const char* moduleFile, int argc, char** argv)
{
    const std::string path = WindowModulePath(ExecutableFolder(), moduleFile);
    // RTLD_NOW: a module that does not fit this executable fails here, with
    // the missing name, and not in the middle of the window's work.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // dlsym is tried only when dlopen succeeded; in either failure, dlerror describes the last
    // error.
    auto* entry =
        module != nullptr ? reinterpret_cast<int (*)(int, char**)>(::dlsym(module, WindowFaceEntry)) : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: cannot load the window: %s\n", ProgramName().c_str(), ::dlerror());
        return ExitFailed;
    }
    // The module stays loaded to the end: Qt's exit handlers live in it.
    return entry(argc, argv);
}

int RunProgram(int argc, char** argv, const TProgramFaces& faces)
{
    TCommandLine line = ParseCommandLine(argc, argv, HasDisplay());
    switch (line.Face) {
    case TFace::Help:
        std::fputs(HelpText(faces).c_str(), stdout);
        return ExitDone;
    case TFace::Version:
        std::printf("%s\n", faces.VersionLine.c_str());
        return ExitDone;
    case TFace::Usage:
        if (!line.RefusedOption.empty())
            std::fprintf(stderr, "%s: unknown option '%s'\n", ProgramName().c_str(), line.RefusedOption.c_str());
        std::fprintf(stderr, "%s\n", faces.Usage);
        return ExitUsage;
    case TFace::Console:
        return faces.Console(line.FileName);
    case TFace::Window:
        break;
    }
    // The window sees the program and the file alone, whatever options
    // came before it.
    std::vector<char*> windowArgv{argv[0]};
    if (!line.FileName.empty())
        windowArgv.push_back(line.FileName.data());
    windowArgv.push_back(nullptr);
    // The count leaves out the terminating null that must follow the last argument. line outlives
    // the call, so the pointer into its FileName stays valid.
    return RunWindowModule(faces.WindowModule, static_cast<int>(windowArgv.size() - 1), windowArgv.data());
}

void NoteWorkResult(bool succeeded)
{
    // Each note overwrites the one before it, so only the last result decides the exit status.
    lastWorkStatus = succeeded ? ExitDone : ExitFailed;
}

int LastWorkStatus()
{
    return lastWorkStatus;
}

void ResetWorkStatus()
{
    lastWorkStatus = ExitDone;
}
