// Compiles generated programs of about 20,000 source lines of declarations,
// assignments and expressions and prints, for each, the source lines compiled
// per second and the peak resident memory of the compilation.  One program
// spreads the lines over a few hundred routines, the other puts them all in
// one routine: equal rates show that the cost of a line does not grow with
// the length of its routine.  The compiler's start pause is left out; each
// compilation runs in a child process of its own.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "childrun.h"
#include "driver.h"
#include "message.h"

namespace {

// One statement line of a routine body; the shapes cycle through integer,
// long, byte, word, REAL, array and record work.
std::string StatementLine(int k)
{
    const std::string n = std::to_string(k % 97);
    switch (k % 8) {
    case 0: return "  I := (J + " + n + ") * 3 - GI DIV 4;";
    case 1: return "  L := L + I * " + std::to_string(k % 13 + 2) + " - (M SHL 2);";
    case 2: return "  A[" + std::to_string(k % 10 + 1) + "] := A[" + std::to_string((k + 3) % 10 + 1) + "] + I AND $FF;";
    case 3: return "  R.A := R.B - GA[" + std::to_string(k % 10 + 1) + "]; R.L := R.L + L;";
    case 4: return "  X := Y * 1.5 + X / 2.0;";
    case 5: return "  B := B + " + std::to_string(k % 7 + 1) + "; W := W XOR $1234;";
    case 6: return "  GR.C := 'Q'; GI := I MOD 7 + J;";
    default: return "  GL := GL - L DIV " + std::to_string(k % 5 + 2) + " + M;";
    }
}

// Writes a program of the given number of routines with the given number of
// statement lines each; returns its line count, or 0 when it cannot be written.
int WriteProgram(const std::string& path, int routines, int linesEach)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    int lines = 0;
    auto line = [&](const std::string& text) {
        std::fputs(text.c_str(), out);
        std::fputs("\r\n", out);
        ++lines;
    };
    line("PROGRAM BENCH;");
    line("TYPE REC = RECORD A, B: INTEGER; L: LONGINT; C: CHAR END;");
    line("  ARR = ARRAY [1..10] OF INTEGER;");
    line("VAR GI: INTEGER; GL: LONGINT; GA: ARR; GR: REC; GX: REAL;");
    for (int r = 0; r < routines; ++r) {
        line("PROCEDURE P" + std::to_string(r) + ";");
        line("VAR I, J: INTEGER; B: BYTE; L, M: LONGINT; A: ARR; R: REC; X, Y: REAL; W: WORD;");
        line("BEGIN");
        for (int k = 0; k < linesEach; ++k)
            line(StatementLine(k));
        line("END;");
    }
    line("BEGIN");
    line("END.");
    return std::fclose(out) == 0 ? lines : 0;
}

struct Shape {
    const char* name;
    int routines;
    int linesEach;
};

}  // namespace

int main()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bench-compiler-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    SetMessageFunction([](const std::string&, const std::string&, MessageIcon) {});
    SetCompilePause(std::chrono::milliseconds(0));

    const ChildRun baseline = RunInChild([] { return true; });
    std::printf("baseline process: peak %ld KiB\n", baseline.peakKiB);
    std::printf("%-22s %8s %10s %12s %10s\n", "program", "lines", "seconds", "lines/s", "peak KiB");
    const Shape shapes[] = {{"300 routines", 300, 64}, {"one routine", 1, 19200}};
    int status = 0;
    for (const Shape& shape : shapes) {
        const std::string source = folder + "/bench.pas";
        const int lines = WriteProgram(source, shape.routines, shape.linesEach);
        if (lines == 0) {
            std::fprintf(stderr, "cannot write %s\n", source.c_str());
            return 1;
        }
        const ChildRun run = RunInChild([&] { return CompileFile(source); });
        if (!run.ok) {
            std::fprintf(stderr, "compilation of the %s program failed (see %s/bench.asm)\n", shape.name,
                         folder.c_str());
            status = 1;
            continue;
        }
        std::printf("%-22s %8d %10.3f %12.0f %10ld\n", shape.name, lines, run.seconds, lines / run.seconds,
                    run.peakKiB);
        std::fflush(stdout);
        ::unlink((folder + "/bench.asm").c_str());
        ::unlink(source.c_str());
    }
    ::rmdir(folder.c_str());
    return status;
}
