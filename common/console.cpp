#include "console.h"

#include <cstdlib>

#include "message.h"

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

bool UseConsoleFace(int argc, char** argv)
{
    (void)argv;
    if (argc < 2 || HasDisplay())
        return false;
    SetMessageFunction(ConsoleMessage);
    return true;
}
