#include "console.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <unistd.h>

#include "lastfolder.h"

namespace {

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
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string_view text(path, static_cast<std::size_t>(n));
    const std::size_t slash = text.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(text.substr(0, slash + 1));
}

}  // namespace

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

TFace ChooseFace(int argc, char** argv, bool display)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view parameter = argv[i];
        if (parameter == "-h" || parameter == "--help")
            return TFace::Help;
    }
    if (argc > 2)
        return TFace::Usage;
    if (display)
        return TFace::Window;
    return argc == 2 ? TFace::Console : TFace::Usage;
}

int RunWindowModule(const char* moduleFile, int argc, char** argv)
{
    const std::string path = ExecutableFolder() + moduleFile;
    // RTLD_NOW: a module that does not fit this executable fails here, with
    // the missing name, and not in the middle of the window's work.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entry =
        module != nullptr ? reinterpret_cast<int (*)(int, char**)>(::dlsym(module, WindowFaceEntry)) : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "%s: cannot load the window: %s\n", ProgramName().c_str(), ::dlerror());
        return 1;
    }
    // The module stays loaded to the end: Qt's exit handlers live in it.
    return entry(argc, argv);
}

int RunProgram(int argc, char** argv, const TProgramFaces& faces)
{
    switch (ChooseFace(argc, argv, HasDisplay())) {
    case TFace::Help:
        std::printf("%s\n", faces.Usage);
        return 0;
    case TFace::Usage:
        std::fprintf(stderr, "%s\n", faces.Usage);
        return 2;
    case TFace::Console:
        return faces.Console(argv[1]);
    case TFace::Window:
        break;
    }
    return RunWindowModule(faces.WindowModule, argc, argv);
}
