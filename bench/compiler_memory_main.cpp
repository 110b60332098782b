// Compiles sources that are large for what they hold and prints the peak
// resident memory of each compilation against its goal: at most the
// source's size plus 16 MiB, and below 64 MB for the empty and comment lines.
//
// Lines that emit no code (empty lines, comment lines) are listed as raw
// lines that all wait on the last buffered instruction until the next flush,
// so a long run of them (50 MB, or 4 MiB of empty lines) is what the
// compiler holds longest; 20 MB of routines of code lines, and of code lines
// each with a comment, stand beside them.
//
// Every source is written straight to its file and each compilation runs in
// a child process of its own, so that the peak is the compiler's.
// `bench_compiler_memory [--scale D] [NAME...]` runs the named cases only;
// --scale divides the sizes by D for a quick run.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "childrun.h"
#include "driver.h"
#include "message.h"

namespace {

constexpr double MiB = 1024.0 * 1024.0;
constexpr long LimitAboveSourceKiB = 16 * 1024;
constexpr long CommentGoalKiB = 64'000'000 / 1024;   // 64 MB

int Scale = 1;

// Writes "PROGRAM M;", the routines, "BEGIN I := 1;", the lines of the
// body, then "I := 2 END.", CR LF after each line; the file's size in
// bytes, or -1.
long WriteProgram(const std::string& path, const std::function<void(std::FILE*)>& routines,
                  const std::function<void(std::FILE*)>& body)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return -1;
    std::fputs("PROGRAM M;\r\n", out);
    routines(out);
    std::fputs("VAR I, J: INTEGER;\r\nBEGIN\r\n  I := 1;\r\n", out);
    body(out);
    std::fputs("  I := 2\r\nEND.\r\n", out);
    const long size = std::ftell(out);
    return std::fclose(out) == 0 ? size : -1;
}

void Repeat(std::FILE* out, long bytes, const std::string& line)
{
    for (long written = 0; written < bytes / Scale; written += static_cast<long>(line.size()))
        std::fputs(line.c_str(), out);
}

// Routines of 50 lines of the text each, called from the main body, up to
// about `bytes` of source.
void Routines(std::FILE* out, long bytes, const std::string& lines)
{
    long written = 0;
    for (int r = 0; written < bytes / Scale; ++r) {
        const std::string head = "PROCEDURE P" + std::to_string(r) + ";\r\nVAR I, J: INTEGER;\r\nBEGIN\r\n  I := 1;\r\n";
        std::fputs(head.c_str(), out);
        for (int k = 0; k < 50; ++k)
            std::fputs(lines.c_str(), out);
        std::fputs("END;\r\n", out);
        written += static_cast<long>(head.size() + 50 * lines.size() + 6);
    }
}

struct Case {
    const char* name;
    bool commentGoal;   // also below 64 MB
    std::function<void(std::FILE*)> routines;
    std::function<void(std::FILE*)> body;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--scale" && i + 1 < argc)
            Scale = std::max(1, std::atoi(argv[++i]));
        else
            only.push_back(argv[i]);
    }
    SetMessageFunction([](const std::string&, const std::string&, MessageIcon) {});
    SetCompilePause(std::chrono::milliseconds(0));

    const std::string comment = "  { a comment line that says what the code below it does, in a few words }\r\n";
    const std::string code = "  I := I + J * 3;\r\n";
    const auto none = [](std::FILE*) {};
    const Case cases[] = {
        {"emptylines", true, none, [](std::FILE* out) { Repeat(out, 4L << 20, "\r\n"); }},
        {"commentlines", true, none, [&](std::FILE* out) { Repeat(out, 50'000'000, comment); }},
        {"longcomments", false, none,
         [](std::FILE* out) { Repeat(out, 50'000'000, "{" + std::string(1000, '-') + "}\r\n"); }},
        {"coderoutines", false, [&](std::FILE* out) { Routines(out, 20'000'000, code); }, none},
        {"codecomments", false, [&](std::FILE* out) { Routines(out, 20'000'000, code + comment); }, none},
    };

    char folder[] = "/tmp/bench-compiler-memory-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("bench folder");
        return 1;
    }
    const std::string source = std::string(folder) + "/memory.pas";
    const ChildRun baseline = RunInChild([] { return true; });
    std::printf("baseline process: peak %ld KiB\n", baseline.peakKiB);
    std::printf("%-14s %10s %10s %10s %10s  %s\n", "program", "source MiB", "peak MiB", "goal MiB", "seconds",
                "verdict");
    int status = 0;
    for (const Case& c : cases) {
        if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end())
            continue;
        const long size = WriteProgram(source, c.routines, c.body);
        if (size < 0) {
            std::fprintf(stderr, "cannot write %s\n", source.c_str());
            return 1;
        }
        const ChildRun run = RunInChild([&] { return CompileFile(source); });
        long goalKiB = size / 1024 + LimitAboveSourceKiB;
        if (c.commentGoal)
            goalKiB = std::min(goalKiB, CommentGoalKiB);
        const bool met = run.ok && run.peakKiB <= goalKiB;
        std::printf("%-14s %10.1f %10.1f %10.1f %10.2f  %s\n", c.name, static_cast<double>(size) / MiB,
                    static_cast<double>(run.peakKiB) / 1024.0, static_cast<double>(goalKiB) / 1024.0, run.seconds,
                    !run.ok ? "compilation failed" : met ? "met" : "MISSED");
        std::fflush(stdout);
        if (!met)
            status = 1;
        ::unlink((std::string(folder) + "/memory.asm").c_str());
        ::unlink(source.c_str());
    }
    ::rmdir(folder);
    return status;
}
