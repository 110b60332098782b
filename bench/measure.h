#pragma once
// Figures of one compilation that the load of the machine does not move:
// the instructions it executes (callgrind counts them, where valgrind is
// installed), and its CPU time against fpc's on the same source, taken in
// pairs of runs one right after the other so that both see the same load.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "childrun.h"

namespace measure {

inline std::string OwnProgram()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

inline bool OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The instructions that `commandLine` executes, counted by callgrind (its
// report goes to `log`, which is removed after); -1 when valgrind is missing
// or the command fails.
inline long long InstructionsOf(const std::string& commandLine, const std::string& log)
{
    if (!OnPath("valgrind"))
        return -1;
    const std::string command =
        "valgrind --tool=callgrind --callgrind-out-file=/dev/null " + commandLine + " >/dev/null 2>" + log;
    long long count = -1;
    if (std::system(command.c_str()) == 0) {
        if (std::FILE* in = std::fopen(log.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, in) != nullptr) {
                const char* found = std::strstr(line, "Collected :");
                if (found != nullptr)
                    count = std::atoll(found + std::strlen("Collected :"));
            }
            std::fclose(in);
        }
    }
    ::unlink(log.c_str());
    return count;
}

// The instructions that the compilations of the sources execute (this
// program started with --compile), counted by callgrind; -1 when valgrind is
// missing or a compilation fails.
inline long long InstructionsOfCompile(const std::vector<std::string>& sources)
{
    if (sources.empty())
        return -1;
    std::string command = OwnProgram() + " --compile";
    for (const std::string& source : sources)
        command += " " + source;
    return InstructionsOf(command, sources.front() + ".callgrind");
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The median over `pairs` paired runs of fpc's CPU time divided by ours
// (`compile` is our compilation of the sources, run in a child); 0 when fpc
// is missing or refuses a program.
template <typename Compile>
double PairedFpcRatio(const std::vector<std::string>& sources, const std::string& folder, const std::string& options,
                      int pairs, const Compile& compile)
{
    if (!OnPath("fpc"))
        return 0;
    const std::string out = folder + "/fpcpair";
    std::vector<double> ratios;
    for (int k = 0; k < pairs; ++k) {
        std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
        const ChildRun ours = RunInChild(compile);
        const ChildRun fpc = RunInChild([&] {
            for (const std::string& source : sources)
                if (std::system(("fpc -Mtp " + options + " -FE" + out + " " + source + " >/dev/null 2>&1").c_str()) != 0)
                    return false;
            return true;
        });
        if (!ours.ok || !fpc.ok || ours.cpuSeconds <= 0)
            return 0;
        ratios.push_back(fpc.cpuSeconds / ours.cpuSeconds);
    }
    std::system(("rm -rf " + out).c_str());
    return Median(ratios);
}

}  // namespace measure
