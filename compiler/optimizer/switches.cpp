#include "switches.h"

#include <cstdlib>
#include <string>

#include "workdef.h"

void ReadRewriteSwitches()
{
    const char* off = std::getenv("TARVEL_OFF");
    // Kept between commas, so that a name is found only whole.
    Work.RewritesOff = "," + std::string(off != nullptr ? off : "") + ",";
    const char* check = std::getenv("TARVEL_CHECK");
    Work.CheckWindowRuns = check != nullptr && std::string_view(check) == "1";
}

namespace {

bool NamedOff(std::string_view name)
{
    std::string whole = ",";
    whole += name;
    whole += ',';
    return Work.RewritesOff.find(whole) != std::string::npos;
}

} // namespace

bool RewriteOff(std::string_view group, std::string_view name)
{
    if (Work.RewritesOff.size() <= 2)
        return false;
    return NamedOff(name) || NamedOff(group) || NamedOff("all");
}

bool CheckingWindowRuns() { return Work.CheckWindowRuns; }
