/*
 * Reads the rewrite switches from the environment into Work.Rewrites and counts firings against
 * them. The registry rows come from the same X-macro as the enumerators, so the row at index r
 * belongs to rewrite r, and names and groups are matched against those rows. ReadRewriteSwitches
 * clears Off and Fired, so it must run before any firing of a compilation is counted.
 */
#include "switches.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "workdef.h"

namespace {

struct TRegistryRow {
    const char* Group;
    const char* Name;
};

#define TARVEL_REWRITE_ROW(group, name) {#group, #name},
constexpr TRegistryRow Registry[] = {TARVEL_REWRITES(TARVEL_REWRITE_ROW)};
#undef TARVEL_REWRITE_ROW

// Guards the index match that RewriteName, RewriteGroup and SwitchOff rely on.
static_assert(std::size(Registry) == RewriteCount, "a row for every rewrite");

std::string_view EnvironmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

void PrintRegistry()
{
    for (const TRegistryRow& row : Registry)
        std::fprintf(stderr, "%-7s %s\n", row.Group, row.Name);
}

// Switches off the rewrites that one name of TARVEL_OFF stands for; false
// when it names no rewrite and no group.
bool SwitchOff(std::string_view name)
{
    const bool all = name == "all";
    bool found = all;
    for (std::size_t r = 0; r < RewriteCount; ++r) {
        // A group name switches off every member, e.g. "for" also reaches ReduceWordLoopScaling,
        // which runs after a "loop" rewrite.
        if (all || name == Registry[r].Name || name == Registry[r].Group) {
            Work.Rewrites.Off[r] = true;
            found = true;
        }
    }
    return found;
}

void ReadOffList(std::string_view list)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        // With no comma left the whole rest is the last name; "a,,b" yields "a", an empty name
        // that is skipped, then "b".
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty())
            continue;
        if (name == "list")
            PrintRegistry();
        else if (!SwitchOff(name))
            std::fprintf(stderr, "tarvel: TARVEL_OFF names no rewrite and no group: %.*s\n",
                         static_cast<int>(name.size()), name.data());
    }
}

// A count of decimal digits only; -1 when the text is none (or too large).
std::int64_t ReadCount(std::string_view text)
{
    // At most 18 digits keeps the value below 10^18, so the int64 arithmetic cannot overflow.
    if (text.empty() || text.size() > 18)
        return -1;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void ReadLimit(std::string_view text)
{
    // -1 stands for no limit and also survives a bad or empty TARVEL_LIMIT.
    Work.Rewrites.Limit = -1;
    if (text.empty())
        return;
    Work.Rewrites.Limit = ReadCount(text);
    if (Work.Rewrites.Limit < 0)
        std::fprintf(stderr, "tarvel: TARVEL_LIMIT is no count of firings, no limit applies: %.*s\n",
                     static_cast<int>(text.size()), text.data());
}

void StopAllRewrites() { Work.Rewrites.Off.fill(true); }

} // namespace

const char* RewriteName(TRewrite r) { return Registry[r].Name; }
const char* RewriteGroup(TRewrite r) { return Registry[r].Group; }

void ReadRewriteSwitches()
{
    TRewriteSwitches& s = Work.Rewrites;
    s.Off.fill(false);
    ReadOffList(EnvironmentText("TARVEL_OFF"));
    s.CheckWindowRuns = EnvironmentText("TARVEL_CHECK") == "1";
    s.Trace = EnvironmentText("TARVEL_TRACE") == "1";
    ReadLimit(EnvironmentText("TARVEL_LIMIT"));
    s.Fired = 0;
    // Without trace or limit, NoteFiring skips CountFiring entirely.
    s.Counting = s.Trace || s.Limit >= 0;
    if (s.Limit == 0)
        StopAllRewrites();
}

void CountFiring(TRewrite r)
{
    TRewriteSwitches& s = Work.Rewrites;
    ++s.Fired;
    if (s.Trace)
        std::fprintf(stderr, "tarvel: firing %lld: %s (%s)\n", static_cast<long long>(s.Fired), RewriteName(r),
                     RewriteGroup(r));
    // With limit 3, the third firing still happens and only then is every rewrite switched off.
    if (s.Fired == s.Limit)
        StopAllRewrites();
}

bool CheckingWindowRuns() { return Work.Rewrites.CheckWindowRuns; }
