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

TEST_P(FuzzRegression, CompilationEndsAndFreesWhatItTook)
{
    const std::string source = ReadBytes(GetParam());
    // The first compilation also fills the run-time's one-time caches; the
    // second shows whether a compilation keeps anything.
    CompileOnce(source, folder_);
    CompileOnce(source, folder_);
#ifdef HAVE_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the compilation left memory behind";
#endif
}

// What a failed compilation leaves must not reach the next one: a WITH
// whose statement failed kept its copies of the record's fields, and the
// same WITH in the next compilation met them as names declared twice.
TEST(CompilationAfterAFailure, StartsClean)
{
    PrepareFuzzCompile();
    const std::string folder = MakeScratchFolder("tarvelafter");
    const std::string declarations = "PROGRAM P;\r\nTYPE R = RECORD A: INTEGER END;\r\nVAR V: R;\r\n";
    const std::string failing = declarations + "BEGIN\r\nWITH V DO A := ;\r\nEND.\r\n";
    const std::string sound = declarations + "BEGIN\r\nWITH V DO A := 1\r\nEND.\r\n";

    EXPECT_TRUE(CompileOnce(sound, folder).finished);
    EXPECT_FALSE(CompileOnce(failing, folder).finished);
    EXPECT_TRUE(CompileOnce(sound, folder).finished) << "the sound program compiled after the failed one";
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
