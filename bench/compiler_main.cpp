// Compiles generated programs and prints, for each, the source lines
// compiled per second and the peak resident memory of the compilation.
//
// Straight-line work: about 20,000 lines of declarations, assignments and
// expressions, once spread over a few hundred routines and once in one
// routine that keeps the instruction buffer full (4096 lines) after it
// spills; equal rates show that the cost of a line does not grow with the
// length of its routine.  Control statements: IF/ELSE statements and chains,
// WHILE, REPEAT and FOR loops, a routine of 500 IF/ELSE statements, arms
// whose 200-line tails are alike, and CASE statements of 1000 arms as a jump
// table and as a compare chain.  Declarations: 1,000 and 100,000 global
// constants, typed constants and variables.
//
// The compiler's start pause is left out; each compilation runs in a child
// process of its own.  `bench_compiler [--keep DIR] [--scale D] [NAME...]`
// runs the named cases only (all when none is named); --keep leaves each
// program and its ".asm" file in DIR (NAME.pas, NAME.asm) so that two
// builds' output can be compared file by file; --scale divides the sizes
// by D for a quick run.
//
// For the whole programs and the straight-line ones, where valgrind is
// installed, the instructions executed per source line (callgrind; the count
// does not depend on the load) and, where fpc is installed, fpc's CPU time
// over ours for `-O1 -Aas -s`, the median of paired runs (for the whole
// programs and the many short routines).  The pairs of
// programs in one long routine and in many short ones print the ratio of
// their costs per line.  --no-counts leaves the counts and the pairs out.
//
// The many short routines also stand for the speed goal of one file: the
// tarvel program itself compiles it, and the bench fails when its share of
// fpc's CPU or its instructions a line are above the goal's, or could not be
// measured.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "childrun.h"
#include "driver.h"
#include "message.h"
#include "measure.h"
#include "wholeprogram.h"

namespace {

// Collects the lines of a generated program.
class Source {
public:
    void Line(const std::string& text) { lines_.push_back(text); }
    int Count() const { return static_cast<int>(lines_.size()); }
    bool WriteTo(const std::string& path) const
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr)
            return false;
        for (const std::string& text : lines_) {
            std::fputs(text.c_str(), out);
            std::fputs("\r\n", out);
        }
        return std::fclose(out) == 0;
    }

private:
    std::vector<std::string> lines_;
};

std::string Num(long n) { return std::to_string(n); }

int Scale = 1;   // sizes are divided by this
int Sized(int n) { return n / Scale > 0 ? n / Scale : 1; }

// The programs of a whole-program case (see wholeprogram.h).
std::vector<Source> Whole(int routines, int pieces)
{
    std::vector<Source> programs;
    for (const std::vector<std::string>& lines : wholeprogram::Programs(routines, pieces)) {
        programs.emplace_back();
        for (const std::string& line : lines)
            programs.back().Line(line);
    }
    return programs;
}

// One statement line of a routine body; the shapes cycle through integer,
// long, byte, word, REAL, array and record work.
std::string StatementLine(int k)
{
    const std::string n = Num(k % 97);
    switch (k % 8) {
    case 0: return "  I := (J + " + n + ") * 3 - GI DIV 4;";
    case 1: return "  L := L + I * " + Num(k % 13 + 2) + " - (M SHL 2);";
    case 2: return "  A[" + Num(k % 10 + 1) + "] := A[" + Num((k + 3) % 10 + 1) + "] + I AND $FF;";
    case 3: return "  R.A := R.B - GA[" + Num(k % 10 + 1) + "]; R.L := R.L + L;";
    case 4: return "  X := Y * 1.5 + X / 2.0;";
    case 5: return "  B := B + " + Num(k % 7 + 1) + "; W := W XOR $1234;";
    case 6: return "  GR.C := 'Q'; GI := I MOD 7 + J;";
    default: return "  GL := GL - L DIV " + Num(k % 5 + 2) + " + M;";
    }
}

// A control statement of a few lines; the shapes cycle through IF, IF/ELSE,
// an IF/ELSE chain, WHILE, REPEAT, FOR up and down and a short CASE.
void ControlStatement(Source& s, int k)
{
    const std::string n = Num(k % 89);
    switch (k % 8) {
    case 0: s.Line("  IF I > " + n + " THEN J := J + 1;"); break;
    case 1:
        s.Line("  IF (L < " + n + ") AND (B <> 0) THEN I := I - " + n);
        s.Line("  ELSE BEGIN J := I; L := L + 1 END;");
        break;
    case 2:
        s.Line("  IF I = 1 THEN J := 2 ELSE IF I = 2 THEN J := 3");
        s.Line("  ELSE IF I > " + n + " THEN J := 4 ELSE J := 5;");
        break;
    case 3: s.Line("  WHILE I < " + n + " DO BEGIN I := I + 2; A[3] := I END;"); break;
    case 4: s.Line("  REPEAT L := L - 3; B := B + 1 UNTIL (L < 0) OR (B > " + Num(k % 200 + 1) + ");"); break;
    case 5: s.Line("  FOR J := 1 TO " + n + " DO A[J MOD 10 + 1] := J;"); break;
    case 6: s.Line("  FOR B := 200 DOWNTO " + Num(k % 100) + " DO W := W + B;"); break;
    default:
        s.Line("  CASE I OF 1: J := 1; 2, 3: J := 5; 7..9: L := 0");
        s.Line("  ELSE J := " + n + " END;");
        break;
    }
}

void Head(Source& s)
{
    s.Line("PROGRAM BENCH;");
    s.Line("TYPE REC = RECORD A, B: INTEGER; L: LONGINT; C: CHAR END;");
    s.Line("  ARR = ARRAY [1..10] OF INTEGER;");
    s.Line("VAR GI: INTEGER; GL: LONGINT; GA: ARR; GR: REC; GX: REAL;");
}

void RoutineHead(Source& s, int r)
{
    s.Line("PROCEDURE P" + Num(r) + ";");
    s.Line("VAR I, J: INTEGER; B: BYTE; L, M: LONGINT; A: ARR; R: REC; X, Y: REAL; W: WORD;");
    s.Line("BEGIN");
}

void Tail(Source& s)
{
    s.Line("BEGIN");
    s.Line("END.");
}

// Routines of straight-line statement lines.
Source StraightLine(int routines, int linesEach)
{
    Source s;
    Head(s);
    for (int r = 0; r < routines; ++r) {
        RoutineHead(s, r);
        for (int k = 0; k < linesEach; ++k)
            s.Line(StatementLine(k));
        s.Line("END;");
    }
    Tail(s);
    return s;
}

// Routines whose statements alternate between straight-line work and
// control statements.
Source Control(int routines, int statementsEach)
{
    Source s;
    Head(s);
    for (int r = 0; r < routines; ++r) {
        RoutineHead(s, r);
        for (int k = 0; k < statementsEach; ++k) {
            s.Line(StatementLine(k));
            ControlStatement(s, k);
        }
        s.Line("END;");
    }
    Tail(s);
    return s;
}

// A program of one routine whose statement lines the body writes.
Source OneRoutine(const std::function<void(Source&)>& body)
{
    Source s;
    Head(s);
    RoutineHead(s, 0);
    body(s);
    s.Line("END;");
    Tail(s);
    return s;
}

// One routine of IF/ELSE statements whose parts are short runs of work.
Source IfElse(int statements)
{
    return OneRoutine([&](Source& s) {
        for (int k = 0; k < statements; ++k) {
            s.Line("  IF I > " + Num(k % 89) + " THEN BEGIN");
            s.Line("  " + StatementLine(k));
            s.Line("  " + StatementLine(k + 3));
            s.Line("  END ELSE BEGIN");
            s.Line("  " + StatementLine(k + 5));
            s.Line("  " + StatementLine(k + 1));
            s.Line("  END;");
        }
    });
}

// CASE statements whose two arms end in the same 200 statement lines
// before their jumps to the end of the statement.
Source SameTails(int statements, int tailLines)
{
    return OneRoutine([&](Source& s) {
        for (int k = 0; k < statements; ++k) {
            for (int arm = 1; arm <= 2; ++arm) {
                s.Line(arm == 1 ? "  CASE I OF 1: BEGIN" : "  ; 2: BEGIN");
                s.Line("    J := " + Num(arm * 11 + k) + ";");
                for (int t = 0; t < tailLines; ++t)
                    s.Line("  " + StatementLine(t));
                s.Line("  END");
            }
            s.Line("  END;");
        }
    });
}

// One CASE statement of the given number of arms; labels one apart make a
// jump table, labels three apart a compare chain.
Source LongCase(int arms, int labelStep)
{
    return OneRoutine([&](Source& s) {
        s.Line("  CASE I OF");
        for (int k = 0; k < arms; ++k)
            s.Line("  " + std::string(k == 0 ? "" : "; ") + Num(1 + k * labelStep) + ": J := " + Num(k % 500));
        s.Line("  END;");
    });
}

// A program of many global declarations, one to a line: constants, typed
// constants and variables in turn, so that the symbol table of one level
// grows large; equal rates for 1,000 and 100,000 show a flat cost per
// declaration.
Source Declarations(int count)
{
    Source s;
    s.Line("PROGRAM BENCH;");
    for (int k = 0; k < count; ++k) {
        switch (k % 3) {
        case 0: s.Line("CONST C" + Num(k) + " = " + Num(k % 30000) + ";"); break;
        case 1: s.Line("CONST T" + Num(k) + ": INTEGER = " + Num(k % 30000) + ";"); break;
        default: s.Line("VAR V" + Num(k) + ": LONGINT;"); break;
        }
    }
    Tail(s);
    return s;
}

// A case is one program or, for the whole programs, several that are
// compiled one after the other and counted together.
struct Case {
    const char* name;       // also the file name under --keep (NAME-1 ... for several)
    std::function<std::vector<Source>()> make;
};

bool MakeFolder(std::string& folder, const char* keep)
{
    if (keep != nullptr) {
        folder = keep;
        return ::mkdir(keep, 0777) == 0 || errno == EEXIST;
    }
    const char* tmp = std::getenv("TMPDIR");
    folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bench-compiler-XXXXXX";
    return ::mkdtemp(folder.data()) != nullptr;
}

}  // namespace

// The cases whose instructions are counted, and the pairs (one routine,
// many routines) whose costs per line are compared.
bool IsCounted(const std::string& name)
{
    return name == "routines300" || name == "oneroutine" || name.rfind("whole", 0) == 0;
}

// The sources of the programs named by their stems.
std::vector<std::string> SourcesOf(const std::vector<std::string>& stems)
{
    std::vector<std::string> sources;
    for (const std::string& stem : stems)
        sources.push_back(stem + ".pas");
    return sources;
}

// The cases compiled by fpc too: the whole programs and the many short
// routines, the two shapes whose speed is set against fpc's.
bool IsPairedWithFpc(const std::string& name) { return name == "routines300" || name.rfind("whole", 0) == 0; }

// fpc's rates beside ours and, with the counts, the median ratio of the CPU
// times of paired runs; nothing when fpc is missing or refuses a program.
void PrintFpcComparison(const std::vector<std::string>& stems, int lines, double seconds, const std::string& folder,
                        bool counts)
{
    const std::vector<std::string> sources = SourcesOf(stems);
    wholeprogram::CompareWithFpc(sources, folder, lines, seconds);
    if (!counts)
        return;
    const double ratio = measure::PairedFpcRatio(sources, folder, "-O1 -Aas -s", 5, [&] {
        for (const std::string& source : sources)
            if (!CompileFile(source))
                return false;
        return true;
    });
    if (ratio > 0)
        std::printf("  fpc -O1 -Aas -s CPU time over ours, median of 5 pairs: %.2f\n", ratio);
}

// The speed goal for one 20,000-line file of many short routines, compiled
// by the tarvel program as a user runs it (one process a run, start-up
// included): at most this share of fpc -O1 -Aas -s's CPU time (median of
// paired runs) and at most this many instructions a source line.
constexpr double GoalShareOfFpc = 0.2;
constexpr double GoalInstructionsPerLine = 80000;
constexpr int GoalPairs = 5;

// Prints the goal's two figures and whether they are met; a figure that
// could not be measured (no fpc, no valgrind, a failed run) says so and
// fails the goal.  False when the goal is not met.
bool PrintFileSpeedGoal(const std::string& source, const std::string& folder, int lines)
{
    // Its INI file goes to the bench folder, not to the user's.
    const std::string config = folder + "/goalconfig";
    const char* userConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = userConfig != nullptr ? userConfig : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string run = std::string(TARVEL_PROGRAM) + " --console " + source;
    const double fpcOverOurs = measure::PairedFpcRatio({source}, folder, "-O1 -Aas -s", GoalPairs, [&] {
        return std::system((run + " >/dev/null 2>&1").c_str()) == 0;
    });
    const long long instructions = measure::InstructionsOf(run, source + ".goal.callgrind");
    if (userConfig != nullptr)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::system(("rm -rf " + config).c_str());
    std::printf("  goal, the tarvel program on this one file: ");
    bool met = true;
    if (fpcOverOurs > 0) {
        const double share = 1 / fpcOverOurs;
        std::printf("%.3f of fpc -O1 -Aas -s's CPU (median of %d pairs; at most %.1f), ", share, GoalPairs,
                    GoalShareOfFpc);
        met = share <= GoalShareOfFpc;
    } else {
        std::printf("share of fpc's CPU not measured (fpc missing or a run failed), ");
        met = false;
    }
    if (instructions > 0) {
        const double perLine = static_cast<double>(instructions) / lines;
        std::printf("%.0f instructions a line (at most %.0f): ", perLine, GoalInstructionsPerLine);
        met = met && perLine <= GoalInstructionsPerLine;
    } else {
        std::printf("instructions not counted (valgrind missing or the run failed): ");
        met = false;
    }
    std::printf("%s\n", met ? "met" : "NOT MET");
    return met;
}

struct CountedCase {
    std::string name;
    double perLine = 0;
};

void PrintLongAgainstShort(const std::vector<CountedCase>& counted, const char* longOne, const char* shortOnes)
{
    double longCost = 0, shortCost = 0;
    for (const CountedCase& c : counted) {
        if (c.name == longOne)
            longCost = c.perLine;
        if (c.name == shortOnes)
            shortCost = c.perLine;
    }
    if (longCost > 0 && shortCost > 0)
        std::printf("%s against %s: %.2f times the instructions per line\n", longOne, shortOnes, longCost / shortCost);
}

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--compile") {
        // The run that valgrind counts: the compilations and nothing else.
        SetMessageFunction([](const std::string&, const std::string&, MessageIcon) {});
        SetCompilePause(std::chrono::milliseconds(0));
        for (int i = 2; i < argc; ++i)
            if (!CompileFile(argv[i]))
                return 1;
        return 0;
    }
    const char* keep = nullptr;
    bool counts = true;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (std::string(argv[i]) == "--scale" && i + 1 < argc)
            Scale = std::max(1, std::atoi(argv[++i]));
        else if (std::string(argv[i]) == "--no-counts")
            counts = false;
        else
            only.push_back(argv[i]);
    }
    std::string folder;
    if (!MakeFolder(folder, keep)) {
        std::perror("bench folder");
        return 1;
    }
    SetMessageFunction([](const std::string&, const std::string&, MessageIcon) {});
    SetCompilePause(std::chrono::milliseconds(0));

    const Case cases[] = {
        {"routines300", [] { return std::vector<Source>{StraightLine(Sized(300), 64)}; }},
        {"oneroutine", [] { return std::vector<Source>{StraightLine(1, Sized(19200))}; }},
        {"control300", [] { return std::vector<Source>{Control(Sized(300), 24)}; }},
        {"controlone", [] { return std::vector<Source>{Control(1, Sized(7200))}; }},
        {"ifelse500", [] { return std::vector<Source>{IfElse(Sized(500))}; }},
        {"sametails", [] { return std::vector<Source>{SameTails(Sized(10), 200)}; }},
        {"casetable1000", [] { return std::vector<Source>{LongCase(Sized(1000), 1)}; }},
        {"casechain1000", [] { return std::vector<Source>{LongCase(Sized(1000), 3)}; }},
        {"whole300", [] { return Whole(Sized(300), 34); }},
        {"wholeone", [] { return Whole(1, Sized(10500)); }},
        {"decls1000", [] { return std::vector<Source>{Declarations(Sized(1000))}; }},
        {"decls100000", [] { return std::vector<Source>{Declarations(Sized(100000))}; }},
    };

    const ChildRun baseline = RunInChild([] { return true; });
    std::printf("baseline process: peak %ld KiB\n", baseline.peakKiB);
    std::printf("%-16s %8s %10s %12s %10s\n", "program", "lines", "seconds", "lines/s", "peak KiB");
    int status = 0;
    std::vector<CountedCase> counted;
    for (const Case& c : cases) {
        if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end())
            continue;
        const std::vector<Source> programs = c.make();
        std::vector<std::string> stems;
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::string name = keep != nullptr ? c.name : "bench";
            stems.push_back(folder + "/" + name + (programs.size() > 1 ? "-" + Num(static_cast<long>(k + 1)) : ""));
            if (!programs[k].WriteTo(stems.back() + ".pas")) {
                std::fprintf(stderr, "cannot write %s.pas\n", stems.back().c_str());
                return 1;
            }
        }
        const ChildRun run = RunInChild([&] {
            for (const std::string& stem : stems)
                if (!CompileFile(stem + ".pas"))
                    return false;
            return true;
        });
        if (!run.ok) {
            std::fprintf(stderr, "compilation of the %s program failed (see %s*.asm)\n", c.name,
                         (folder + "/" + (keep != nullptr ? c.name : "bench")).c_str());
            status = 1;
            continue;
        }
        int lines = 0;
        for (const Source& program : programs)
            lines += program.Count();
        std::printf("%-16s %8d %10.3f %12.0f %10ld\n", c.name, lines, run.seconds, lines / run.seconds,
                    run.peakKiB);
        if (programs.size() > 1)
            std::printf("  in %zu programs\n", programs.size());
        std::fflush(stdout);
        if (std::string(c.name).rfind("whole", 0) == 0) {
            std::vector<wholeprogram::AssemblyCheck> checks;
            for (const std::string& stem : stems)
                checks.push_back(wholeprogram::AssemblesAndLinks(stem + ".asm"));
            std::printf("  assembler and linker check: %s\n", wholeprogram::AssemblyVerdict(checks));
            if (!std::all_of(checks.begin(), checks.end(),
                             [](wholeprogram::AssemblyCheck c) { return c == wholeprogram::AssemblyCheck::Passed; }))
                status = 1;
        }
        if (IsPairedWithFpc(c.name))
            PrintFpcComparison(stems, lines, run.seconds, folder, counts);
        if (counts && std::string(c.name) == "routines300" &&
            !PrintFileSpeedGoal(stems.front() + ".pas", folder, lines))
            status = 1;
        if (counts && IsCounted(c.name)) {
            const std::vector<std::string> sources = SourcesOf(stems);
            const long long instructions = measure::InstructionsOfCompile(sources);
            if (instructions > 0) {
                counted.push_back({c.name, static_cast<double>(instructions) / lines});
                std::printf("  instructions: %lld, %.0f per line\n", instructions, counted.back().perLine);
            }
        }
        if (keep == nullptr)
            for (const std::string& stem : stems) {
                ::unlink((stem + ".asm").c_str());
                ::unlink((stem + ".pas").c_str());
            }
    }
    PrintLongAgainstShort(counted, "wholeone", "whole300");
    PrintLongAgainstShort(counted, "oneroutine", "routines300");
    if (keep == nullptr)
        ::rmdir(folder.c_str());
    return status;
}
