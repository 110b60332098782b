// Every file in regressions/ is an input on which a compilation once crashed,
// hung, leaked or upset a sanitizer.  Each must now end as any compilation
// does (finished or refused with a compile error), freeing all it took.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "after_failure.h"
#include "compileonce.h"

#ifdef HAVE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

std::vector<std::string> RegressionNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FUZZ_REGRESSIONS))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string& name)
{
    std::ifstream in(fs::path(FUZZ_REGRESSIONS) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzRegression : public testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite()
    {
        PrepareFuzzCompile();
        folder_ = MakeScratchFolder("tarvelreplay");
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    static std::string folder_;
};

std::string FuzzRegression::folder_;

// The sound program compiled in the folder right after the failing source.
void ExpectSoundProgramAsFresh(const std::string& folder, const std::string& failing)
{
    ASSERT_TRUE(CompileOnce(SoundAfterFailure, folder).finished);
    ExpectAsFreshProcess(ReadAfterFailureFile(folder + "fuzz.asm"), "fuzz.pas", failing);
}

TEST_P(FuzzRegression, CompilationEndsAndFreesWhatItTook)
{
    const std::string source = ReadBytes(GetParam());
    // The first compilation also fills the run-time's one-time caches; the
    // second shows whether a compilation keeps anything.
    CompileOnce(source, folder_);
    if (!CompileOnce(source, folder_).finished)
        ExpectSoundProgramAsFresh(folder_, source);
#ifdef HAVE_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the compilation left memory behind";
#endif
}

// Failing sources whose leftovers once reached the next compilation: a
// WITH whose statement failed kept its copies of the record's fields (the
// same WITH then met them as names declared twice); a declaration refused
// before EXTERNAL kept the equ lines held back (the next ABSOLUTE variable
// lost its equ line).  Every failing source of the error tables and of the
// regressions above is followed by the same check.
TEST(CompilationAfterAFailure, StartsAsAFreshProcess)
{
    PrepareFuzzCompile();
    const std::string folder = MakeScratchFolder("tarvelafter");
    const char* const failing[] = {
        "PROGRAM P;\r\nTYPE R = RECORD A: INTEGER END;\r\nVAR V: R;\r\nBEGIN\r\nWITH V DO A := ;\r\nEND.\r\n",
        "PROGRAM A; VAR X: ARRAY[0..16000000] OF BYTE; Y, Z: ARRAY[0..16000000] OF BYTE; EXTERNAL; BEGIN END.",
        "PROGRAM P; VAR I: INTEGER; BEGIN CASE I OF 1: WITH ; END END.",
    };
    for (const char* source : failing) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(CompileOnce(source, folder).finished);
        ExpectSoundProgramAsFresh(folder, source);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string CaseName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.find('.'));
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegression, testing::ValuesIn(RegressionNames()), CaseName);

}  // namespace
