// Sources nested far beyond any written program end with error 98 instead
// of overflowing the stack, and the deepest expressions that are accepted
// still compile.  The make fuzz build runs these tests again with the
// sanitizers; a stack too small for the depth bound ends with error 98 too.

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>

#include "compile_helper.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

constexpr std::size_t MiB = 1024 * 1024;

// The stack the deepest accepted sources compile in: the default 8 MiB of a
// program's main thread, and room for the address sanitizer's larger frames
// (some five times as much per level) in a build that has it.
constexpr std::size_t DeepestStack = AddressSanitizer ? 64 * MiB : 8 * MiB;

// Runs the action on a thread of its own with a stack of the given size.
void RunWithStack(std::size_t bytes, const std::function<void()>& action)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attributes,
        [](void* run) -> void* {
            (*static_cast<const std::function<void()>*>(run))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&action));
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(created, 0);
    pthread_join(thread, nullptr);
}

// A stack a sixteenth of that: far too small for the deepest sources.
constexpr std::size_t SmallStack = DeepestStack / 16;

// The tests' check of the window runs tries every rule at every line once
// more after each run; over the long buffers of these sources that takes
// minutes with the sanitizer, which therefore compiles them without it.
constexpr bool CheckDeepestWindowRuns = !AddressSanitizer;

// Compiles on a thread with a stack of the given size, the window-run check
// switched on or off for the compilation.
CompileOutcome CompileWithStack(std::size_t bytes, const std::string& source, bool checkWindowRuns)
{
    const char* const variable = "TARVEL_CHECK";
    const char* const before = std::getenv(variable);
    const std::string saved = before != nullptr ? before : "";
    setenv(variable, checkWindowRuns ? "1" : "0", 1);
    CompileOutcome outcome;
    RunWithStack(bytes, [&] { outcome = CompileSource(source); });
    if (before != nullptr)
        setenv(variable, saved.c_str(), 1);
    else
        unsetenv(variable);
    return outcome;
}

constexpr int TooDeep = 100000;

// The pieces repeated, a few to a line: a source line holds at most 255
// characters.
std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 1; i <= times; ++i)
        text += piece + (i % 8 == 0 ? "\r\n" : " ");
    return text + "\r\n";
}

std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth)
{
    return Repeated(open, depth) + inner + "\r\n" + Repeated(close, depth);
}

std::string Program(const std::string& statements)
{
    return "PROGRAM P;\r\n"
           "TYPE R = RECORD A: ARRAY[0..9] OF INTEGER END; N = ^N;\r\n"
           "VAR A: ARRAY[0..9] OF INTEGER; X, Y: INTEGER; L: LONGINT; B, C: BOOLEAN;\r\n"
           "  RL: REAL; S: STRING[80]; Q: R; PT: ^INTEGER; PN: N;\r\n"
           "FUNCTION F(V: INTEGER): INTEGER; BEGIN F := V END;\r\n"
           "FUNCTION H(V: STRING): STRING; BEGIN H := V END;\r\n"
           "BEGIN\r\n" +
           statements + "\r\nEND.\r\n";
}

struct DeepCase {
    const char* name;
    std::string (*source)(int depth);
    friend void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }
};

const DeepCase deepCases[] = {
    {"Parentheses", [](int n) { return Program("X := " + Nested("(", "X", ")", n)); }},
    {"ParenthesisedSums", [](int n) { return Program("X := " + Nested("X + (", "X", ")", n)); }},
    {"Indexes", [](int n) { return Program("X := " + Nested("A[", "0", "]", n)); }},
    {"IndexesOfFields", [](int n) { return Program("X := " + Nested("Q.A[PT^ +", "0", "]", n)); }},
    {"IndexedTarget", [](int n) { return Program(Nested("A[", "0", "]", n) + " := 1"); }},
    {"Dereferences", [](int n) { return Program("PN := PN" + Repeated("^", n)); }},
    {"Calls", [](int n) { return Program("X := " + Nested("F(", "X", ")", n)); }},
    {"StringCalls", [](int n) { return Program("S := " + Nested("H(S +", "S", ")", n)); }},
    {"StandardFunctions", [](int n) { return Program("X := " + Nested("ABS(", "X", ")", n)); }},
    {"Casts", [](int n) { return Program("X := " + Nested("INTEGER(", "X", ")", n)); }},
    {"SetConstructors", [](int n) { return Program("B := 1 IN " + Nested("[ORD(1 IN", "[1]", ")]", n)); }},
    {"SignsAndNots", [](int n) { return Program("X := " + Nested("- (NOT (", "X", "))", n)); }},
    {"NotOverBooleans", [](int n) { return Program("B := " + Nested("NOT (", "X < Y", ")", n)); }},
    {"SumChain", [](int n) { return Program("X := X " + Repeated("+ Y", n)); }},
    {"ShiftChain", [](int n) { return Program("L := L " + Repeated("SHL X", n)); }},
    {"StringChain", [](int n) { return Program("S := S " + Repeated("+ S", n)); }},
    {"RealChain", [](int n) { return Program("RL := RL " + Repeated("* RL", n)); }},
    {"OrChain", [](int n) { return Program("B := B " + Repeated("OR C", n)); }},
    {"ConditionChain", [](int n) { return Program("IF B " + Repeated("AND (X < Y)", n) + " THEN X := 1"); }},
    {"WriteArgument", [](int n) { return Program("WRITELN(X " + Repeated("- Y", n) + ")"); }},
    {"ConstantDeclaration",
     [](int n) { return "PROGRAM P;\r\nCONST K = " + Nested("(", "1", ")", n) + ";\r\nBEGIN\r\nEND.\r\n"; }},
    {"ArrayBound",
     [](int n) { return "PROGRAM P;\r\nVAR V: ARRAY[0.." + Nested("(", "1", ")", n) + "] OF BYTE;\r\nBEGIN\r\nEND.\r\n"; }},
    {"Directive", [](int n) { return "PROGRAM P;\r\n{$M 1 + " + Nested("(", "1", ")", n) + ",100}\r\nBEGIN\r\nEND.\r\n"; }},
    {"VariantParts",
     [](int n) {
         return "PROGRAM P;\r\nTYPE T = RECORD " + Nested("CASE BOOLEAN OF TRUE: (", "K: INTEGER", ")", n) +
                " END;\r\nBEGIN\r\nEND.\r\n";
     }},
};

class DeepInput : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepInput, EndsWithTooDeeplyNested)
{
    const CompileOutcome outcome = CompileSource(GetParam().source(TooDeep));
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(ErrorNumberIn(outcome.asmText), 98);
}

INSTANTIATE_TEST_SUITE_P(Depth, DeepInput, ::testing::ValuesIn(deepCases),
                         [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

// Near the bound, with the walks that take the most stack per level (shift
// chains, OR chains in jumping code, sums in parentheses), and the deepest
// statement nesting around such an expression; each after an error, which
// must unwind the count it left behind.
constexpr int Deep = 2400;

const DeepCase deepestAccepted[] = {
    {"ShiftChain", [](int n) { return Program("L := L " + Repeated("SHL X", n)); }},
    {"ParenthesisedSums", [](int n) { return Program("X := " + Nested("X + (", "X", ")", n)); }},
    {"OrChainInsideIfs",
     [](int n) { return Program(Repeated("IF B THEN", 1000) + "B := B " + Repeated("OR C", n)); }},
};

class DeepestAccepted : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepestAccepted, CompilesAfterAnError)
{
    const std::string tooDeep = deepCases[0].source(TooDeep);
    ASSERT_EQ(ErrorNumberIn(CompileWithStack(DeepestStack, tooDeep, CheckDeepestWindowRuns).asmText), 98);
    const CompileOutcome outcome = CompileWithStack(DeepestStack, GetParam().source(Deep), CheckDeepestWindowRuns);
    EXPECT_TRUE(outcome.finished) << outcome.asmText.substr(outcome.asmText.size() - 300);
}

// A stack far smaller than the depth bound needs, as a lowered stack limit
// gives: error 98 before the stack runs out, and the next compilation, with
// room enough, is not hindered by it.
TEST_P(DeepestAccepted, EndsWithTooDeeplyNestedOnASmallStack)
{
    const CompileOutcome cut = CompileWithStack(SmallStack, GetParam().source(Deep), false);
    EXPECT_FALSE(cut.finished);
    EXPECT_EQ(ErrorNumberIn(cut.asmText), 98);
    EXPECT_TRUE(CompileWithStack(DeepestStack, GetParam().source(Deep), false).finished);
}

INSTANTIATE_TEST_SUITE_P(Depth, DeepestAccepted, ::testing::ValuesIn(deepestAccepted),
                         [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

}  // namespace
