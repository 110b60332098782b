// Bisecting a compilation by its firings: with TARVEL_LIMIT=N the
// compilation makes the first N firings of the full one and no other, and
// TARVEL_TRACE names them in the same order; every single rewrite switched
// off still leaves a program that compiles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "switches.h"

namespace {

// Work for rewrites of every group: on-emit and window rules, FOR, WHILE,
// IF, CASE and WITH passes and a routine for the flush rules.
constexpr const char* Program = R"(PROGRAM LIMIT;
TYPE R = RECORD A, B: INTEGER END;
VAR I, J, K: INTEGER; B: BYTE; W: WORD; L: LONGINT; F: BOOLEAN; V: R;
  A: ARRAY [0..9] OF INTEGER;
PROCEDURE P(N: INTEGER);
VAR X: INTEGER;
BEGIN
  X := 0;
  FOR I := 1 TO N DO X := X + A[I MOD 10] * 4;
  IF X > 3 THEN J := X ELSE J := 0;
  WHILE J > 0 DO J := J - 1;
  F := (X > J) AND (B <> 0);
  CASE N OF 1: K := 1; 2: K := 2; 3: K := 7 ELSE K := 0 END;
  WITH V DO BEGIN A := X; B := A + 1 END;
  B := B AND 15; W := W OR 4; L := L + 1
END;
BEGIN
  FOR J := 9 DOWNTO 0 DO A[J] := J;
  P(5)
END.
)";

struct Traced {
    CompileOutcome outcome;
    std::vector<std::string> firings;   // the trace lines
};

// Compiles the program with the trace on and the given limit (none when
// nullptr).
Traced CompileTraced(const char* limit, const char* off = nullptr)
{
    ::setenv("TARVEL_TRACE", "1", 1);
    if (limit != nullptr)
        ::setenv("TARVEL_LIMIT", limit, 1);
    if (off != nullptr)
        ::setenv("TARVEL_OFF", off, 1);
    ::testing::internal::CaptureStderr();
    Traced traced;
    traced.outcome = CompileSource(Program);
    std::istringstream lines(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(lines, line);)
        traced.firings.push_back(line);
    for (const char* name : {"TARVEL_TRACE", "TARVEL_LIMIT", "TARVEL_OFF"})
        ::unsetenv(name);
    return traced;
}

TEST(RewriteLimit, ALimitMakesTheFirstFiringsOfTheFullCompilationAndNoMore)
{
    const Traced full = CompileTraced(nullptr);
    ASSERT_TRUE(full.outcome.finished);
    ASSERT_GE(full.firings.size(), 20u);
    for (std::size_t k = 0; k < full.firings.size(); ++k)
        ASSERT_EQ(full.firings[k].rfind("tarvel: firing " + std::to_string(k + 1) + ": ", 0), 0u) << full.firings[k];
    const std::size_t n = full.firings.size();
    for (const std::size_t limit : {std::size_t{1}, n / 3, n / 2, n - 1}) {
        SCOPED_TRACE(limit);
        const Traced cut = CompileTraced(std::to_string(limit).c_str());
        EXPECT_TRUE(cut.outcome.finished);
        EXPECT_EQ(cut.firings, std::vector<std::string>(full.firings.begin(), full.firings.begin() + limit));
    }
    EXPECT_EQ(CompileTraced(std::to_string(n).c_str()).outcome.asmText, full.outcome.asmText);
}

TEST(RewriteLimit, NoFiringIsTheSameAsEveryRewriteSwitchedOff)
{
    const Traced none = CompileTraced("0");
    EXPECT_TRUE(none.firings.empty());
    EXPECT_EQ(none.outcome.asmText, CompileTraced(nullptr, "all").outcome.asmText);
}

TEST(RewriteLimit, EveryRewriteSwitchedOffAloneLeavesAProgramThatCompiles)
{
    for (int r = 0; r < RewriteCount; ++r) {
        const char* name = RewriteName(static_cast<TRewrite>(r));
        SCOPED_TRACE(name);
        const Traced off = CompileTraced(nullptr, name);
        EXPECT_TRUE(off.outcome.finished);
        for (const std::string& line : off.firings)
            EXPECT_EQ(line.find(std::string(": ") + name + " ("), std::string::npos) << line;
    }
}

} // namespace
