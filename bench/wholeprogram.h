#pragma once
// Whole programs for the compile-speed benchmark: routines of declarations,
// expressions, assignments, IF/CASE/loops, calls, nested routines, strings
// and I/O, written so that Free Pascal (-Mtp) compiles the same text.  Many
// routines are spread over programs small enough to link; one long routine
// is the main body of a program of its own.  After the timed compilation
// each ".asm" file goes once through the H8 assembler and linker of h8run
// (every line must be accepted, every program must link) and, when fpc is
// on PATH, the same sources are compiled with fpc -O1, whole and to
// assembly text only, for the comparison of lines per second.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "childrun.h"

namespace wholeprogram {

inline std::string Num(long n) { return std::to_string(n); }

// Every routine has the heading Q<r>(N: INTEGER; VAR V: LONGINT); every
// third one is a function of INTEGER result, and every fourth one holds a
// nested function that reaches the routine's locals and parameters.
inline bool IsFunction(int r) { return r % 3 == 1; }
inline bool HasInner(int r) { return r % 4 == 2; }

inline std::string RoutineName(int r) { return "Q" + Num(r); }

// Appends one piece of a routine body (one to six lines); `k` picks the
// shape, `r` is the routine (calls go to the routine before it, in the same
// program: `first` is the program's first routine).
inline void BodyPiece(std::vector<std::string>& out, int r, int first, int k)
{
    const std::string n = Num(k % 89 + 1);
    const std::string small = Num(k % 9 + 1);
    switch (k % 20) {
    case 0: out.push_back("  I := (N + J * 3) DIV 2 - K MOD " + small + ";"); break;
    case 1: out.push_back("  L := L * 2 + I - (M SHR 3) + " + n + ";"); break;
    case 2: out.push_back("  A[I MOD 10 + 1] := A[(J AND 7) + 1] + N - " + n + ";"); break;
    case 3: out.push_back("  R.A := R.B + GA[" + small + "]; R.L := R.L - L; R.C := C;"); break;
    case 4:
        out.push_back("  IF (I > J + " + n + ") AND (L <> 0) THEN");
        out.push_back("    J := J + 1");
        out.push_back("  ELSE");
        out.push_back("    K := K - I;");
        break;
    case 5:
        out.push_back("  CASE I MOD 8 OF");
        out.push_back("    0: J := " + n + ";");
        out.push_back("    1, 2: J := K + 2;");
        out.push_back("    3..5: L := L + 1");
        out.push_back("  ELSE J := 0");
        out.push_back("  END;");
        break;
    case 6:
        out.push_back("  FOR K := 1 TO 10 DO");
        out.push_back("    A[K] := A[K] + K * " + small + ";");
        break;
    case 7:
        out.push_back("  WHILE (J < " + Num(k % 200 + 50) + ") AND NOT F DO BEGIN");
        out.push_back("    J := J + 7; F := J > " + n);
        out.push_back("  END;");
        break;
    case 8:
        out.push_back("  REPEAT");
        out.push_back("    B := B + 3; W := W XOR $55");
        out.push_back("  UNTIL B > " + Num(k % 150 + 50) + ";");
        break;
    case 9:
        out.push_back("  S := 'r" + Num(r) + "' + 'x'; S := S + C;");
        out.push_back("  IF LENGTH(S) > " + small + " THEN C := S[2] ELSE C := 'z';");
        break;
    case 10: out.push_back("  IF S = 'abc' THEN GS := S + '!' ELSE GS := 'none';"); break;
    case 11:
        out.push_back("  WRITE('" + RoutineName(r) + ": ', I, ' ');");
        out.push_back("  WRITELN(L:8, ' ', S, ' ', W);");
        break;
    case 12:
        out.push_back("  READ(I, J);");
        out.push_back("  READLN(S);");
        break;
    case 13:
        if (r == first)
            out.push_back("  GI := GI + N;");
        else if (IsFunction(r - 1))
            out.push_back("  J := " + RoutineName(r - 1) + "(I + " + small + ", L) + 1;");
        else
            out.push_back("  " + RoutineName(r - 1) + "(I - " + small + ", M);");
        break;
    case 14: out.push_back("  GI := GI + I; GL := GL + L; GR.A := GI; V := V + GL;"); break;
    case 15:
        out.push_back("  F := (I < J) OR (L = M);");
        out.push_back("  IF F THEN M := M + " + n + ";");
        break;
    case 16: out.push_back("  X := X * 1.5 + I;"); break;
    case 17: out.push_back("  C := CHR(ORD('A') + I MOD 26);"); break;
    case 18: out.push_back("  FOR B := 20 DOWNTO " + small + " DO W := W + B;"); break;
    default:
        out.push_back("  IF I = 1 THEN J := 2 ELSE IF I = 2 THEN J := 3");
        out.push_back("  ELSE IF I > " + n + " THEN J := 4 ELSE J := 5;");
        break;
    }
}

inline void Locals(std::vector<std::string>& out)
{
    out.push_back("VAR I, J, K: INTEGER; B: BYTE; W: WORD; L, M: LONGINT; C: CHAR;");
    out.push_back("  S: STRING[20]; A: ARR; R: REC; X: REAL; F: BOOLEAN;");
}

inline void Inner(std::vector<std::string>& out, int r)
{
    out.push_back("  FUNCTION INNER(P: INTEGER): INTEGER;");
    out.push_back("  VAR T: INTEGER;");
    out.push_back("  BEGIN");
    out.push_back("    T := P * 3 + N - " + Num(r % 50) + ";");
    out.push_back("    IF T > 100 THEN T := T - 100;");
    out.push_back("    I := I + T; L := L + P;");
    out.push_back("    INNER := T");
    out.push_back("  END;");
}

// One routine of about `pieces` body pieces.
inline void Routine(std::vector<std::string>& out, int r, int first, int pieces)
{
    const std::string name = RoutineName(r);
    if (IsFunction(r))
        out.push_back("FUNCTION " + name + "(N: INTEGER; VAR V: LONGINT): INTEGER;");
    else
        out.push_back("PROCEDURE " + name + "(N: INTEGER; VAR V: LONGINT);");
    Locals(out);
    if (HasInner(r))
        Inner(out, r);
    out.push_back("BEGIN");
    out.push_back("  I := N; J := 0; K := 1; L := V; M := 0; B := 0; W := 0;");
    out.push_back("  C := 'a'; S := ''; X := 0.5; F := FALSE;");
    for (int k = 0; k < pieces; ++k)
        BodyPiece(out, r, first, k + r * 7);
    if (HasInner(r))
        out.push_back("  I := INNER(J) + INNER(K);");
    if (IsFunction(r))
        out.push_back("  " + name + " := I + J");
    else
        out.push_back("  V := L + I");
    out.push_back("END;");
}

// The start-up code calls the main body, which follows every routine, with
// a 16-bit displacement: the routines in front of it must stay within its
// reach (about 32 KiB, some 30 bytes of code per source line here).
constexpr int RoutinesPerProgram = 10;

inline void Globals(std::vector<std::string>& out)
{
    out.push_back("PROGRAM WHOLE;");
    out.push_back("TYPE REC = RECORD A, B: INTEGER; L: LONGINT; C: CHAR END;");
    out.push_back("  ARR = ARRAY [1..10] OF INTEGER;");
    out.push_back("VAR GI: INTEGER; GL: LONGINT; GA: ARR; GR: REC; GS: STRING[40];");
}

// A program of the routines first .. end-1, whose main body calls the last.
inline std::vector<std::string> RoutinesProgram(int first, int end, int pieces)
{
    std::vector<std::string> out;
    Globals(out);
    for (int r = first; r < end; ++r)
        Routine(out, r, first, pieces);
    out.push_back("BEGIN");
    out.push_back("  GI := 0; GL := 1;");
    const std::string last = RoutineName(end - 1);
    out.push_back(IsFunction(end - 1) ? "  GI := " + last + "(GI, GL);" : "  " + last + "(GI, GL);");
    out.push_back("  WRITELN('done ', GI, ' ', GL);");
    out.push_back("END.");
    return out;
}

// One long routine's work as the main body itself, which the start-up
// reaches however long it is: the routine's parameters and locals are the
// program's variables.
inline std::vector<std::string> LongMainProgram(int pieces)
{
    std::vector<std::string> out;
    Globals(out);
    out.push_back("VAR N: INTEGER; V: LONGINT;");
    Locals(out);
    out.push_back("BEGIN");
    out.push_back("  GI := 0; GL := 1; N := GI; V := GL;");
    out.push_back("  I := N; J := 0; K := 1; L := V; M := 0; B := 0; W := 0;");
    out.push_back("  C := 'a'; S := ''; X := 0.5; F := FALSE;");
    for (int k = 0; k < pieces; ++k)
        BodyPiece(out, 0, 0, k);
    out.push_back("  V := L + I;");
    out.push_back("  WRITELN('done ', GI, ' ', GL, ' ', V);");
    out.push_back("END.");
    return out;
}

// The programs of a case: `routines` routines of `pieces` body pieces each,
// RoutinesPerProgram to a program; a single routine is one long main body.
inline std::vector<std::vector<std::string>> Programs(int routines, int pieces)
{
    if (routines == 1)
        return {LongMainProgram(pieces)};
    std::vector<std::vector<std::string>> programs;
    for (int first = 0; first < routines; first += RoutinesPerProgram)
        programs.push_back(RoutinesProgram(first, std::min(first + RoutinesPerProgram, routines), pieces));
    return programs;
}

// Runs a command line in a child process; true when it exits with status 0.
inline bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

inline bool OnPath(const char* program)
{
    return Run(std::string("command -v ") + program + " >/dev/null 2>&1");
}

// The first line of `path` that holds `part`, or "".
inline std::string FirstLineWith(const std::string& path, const char* part)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string found;
    char line[4096];
    while (in != nullptr && found.empty() && std::fgets(line, sizeof line, in) != nullptr)
        if (std::string(line).find(part) != std::string::npos)
            found = line;
    if (in != nullptr)
        std::fclose(in);
    return found;
}

// How the assembler and linker check of one program ended.  A check that
// could not run (no simulator) is neither passed nor failed, and the bench
// says so and fails.
enum class AssemblyCheck { Passed, Failed, NotRun };

// Assembles and links `asmPath` with h8run (one step, so nothing really
// runs): passed when every line was accepted and the program linked (a
// branch or call that cannot reach its target does not).
inline AssemblyCheck AssemblesAndLinks(const std::string& asmPath)
{
    const char* env = std::getenv("H8RUN");
    const std::string h8run = env != nullptr && *env != '\0' ? env : TARVEL_H8RUN_DEFAULT;
    if (::access(h8run.c_str(), X_OK) != 0) {
        std::printf("  %s: assembler and linker check not run: no simulator at %s\n", asmPath.c_str(), h8run.c_str());
        return AssemblyCheck::NotRun;
    }
    const std::string log = asmPath + ".h8run";
    Run(h8run + " --max-steps 1 " + asmPath + " </dev/null >/dev/null 2>" + log);
    const std::string refused = FirstLineWith(log, "not assembled");
    const std::string unloaded = FirstLineWith(log, "cannot load");
    ::unlink(log.c_str());
    if (!refused.empty())
        std::printf("  %s: lines refused\n    %s", asmPath.c_str(), refused.c_str());
    if (!unloaded.empty())
        std::printf("  %s: does not link\n    %s", asmPath.c_str(), unloaded.c_str());
    return refused.empty() && unloaded.empty() ? AssemblyCheck::Passed : AssemblyCheck::Failed;
}

// The one line that sums up the checks of a case's programs: passed only
// when every one of them ran and passed.
inline const char* AssemblyVerdict(const std::vector<AssemblyCheck>& checks)
{
    if (std::count(checks.begin(), checks.end(), AssemblyCheck::Failed) > 0)
        return "failed";
    if (std::count(checks.begin(), checks.end(), AssemblyCheck::NotRun) > 0)
        return "NOT RUN (no simulator): the bench fails";
    return "every line accepted, every program linked";
}

// Times fpc compiling each of `sources` into `out` with the given options,
// one after the other in one child, and prints its rate beside ours; false
// when fpc refuses a program.
inline bool TimeFpc(const std::string& options, const std::string& what, const std::vector<std::string>& sources,
                    const std::string& out, int lines, double seconds)
{
    Run("rm -rf " + out + " && mkdir -p " + out);
    const ChildRun fpc = RunInChild([&] {
        for (const std::string& source : sources)
            if (!Run("fpc -Mtp " + options + " -FE" + out + " " + source + " >" + out + "/log 2>&1"))
                return false;
        return true;
    });
    if (!fpc.ok) {
        std::printf("  %s refuses the program: %s", what.c_str(), FirstLineWith(out + "/log", "Fatal").c_str());
        return false;
    }
    const double ours = lines / seconds;
    const double theirs = lines / fpc.seconds;
    std::printf("  %s: %.3f s, %.0f lines/s; ratio %.2f\n", what.c_str(), fpc.seconds, theirs, ours / theirs);
    return true;
}

// Compiles `sources` with fpc in `folder`, once the whole way (assembled and
// linked) and once to assembly text only, as tarvel does, and prints both
// rates beside ours; nothing when fpc is not installed.
inline void CompareWithFpc(const std::vector<std::string>& sources, const std::string& folder, int lines,
                           double seconds)
{
    if (!OnPath("fpc"))
        return;
    const std::string out = folder + "/fpc";
    if (TimeFpc("-O1", "fpc -O1 (assembled and linked)", sources, out, lines, seconds))
        TimeFpc("-O1 -Aas -s", "fpc -O1 -Aas -s (assembly text only)", sources, out, lines, seconds);
    Run("rm -rf " + out);
}

}  // namespace wholeprogram
