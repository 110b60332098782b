#pragma once
// What a failed compilation leaves must not reach the next one in the same
// process (the window compiles many times): after a failing source, one
// sound program that uses ABSOLUTE, EXTERNAL, WITH, CASE and a typed
// constant must compile to the very bytes a fresh process writes for it.
// The fresh process is the tarvel program itself, run once per file name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

inline constexpr const char* SoundAfterFailure =
    "PROGRAM S;\r\n"
    "CONST TC: INTEGER = 5;\r\n"
    "TYPE R = RECORD A, B: INTEGER END;\r\n"
    "VAR P: BYTE ABSOLUTE $FFFFC2;\r\n"
    "    V: R;\r\n"
    "    X, Y: INTEGER; EXTERNAL;\r\n"
    "    I: INTEGER;\r\n"
    "BEGIN\r\n"
    "  P := 1;\r\n"
    "  WITH V DO BEGIN A := TC; B := X END;\r\n"
    "  CASE I OF 1: Y := 2; 2, 3: Y := 3 ELSE Y := TC END;\r\n"
    "  I := TC + V.A\r\n"
    "END.\r\n";

inline std::string ReadAfterFailureFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The ".asm" that a fresh tarvel process writes for SoundAfterFailure saved
// as fileName (the time stamp comes from SOURCE_DATE_EPOCH, which the
// caller has set); empty when the program could not be run.
inline const std::string& FreshProcessAsm(const std::string& fileName)
{
    static std::map<std::string, std::string> done;
    const auto found = done.find(fileName);
    if (found != done.end())
        return found->second;
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tarvelfresh" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / fileName, std::ios::binary) << SoundAfterFailure;
    const std::string command = "cd '" + folder.string() + "' && '" TARVEL_PROGRAM "' '" + fileName +
                                "' >/dev/null 2>&1";
    std::string text;
    if (std::system(command.c_str()) == 0)
        text = ReadAfterFailureFile(folder / fs::path(fileName).replace_extension(".asm"));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return done.emplace(fileName, text).first->second;
}

// The sound program's ".asm" compiled in this process equals the fresh one.
inline void ExpectAsFreshProcess(const std::string& asmText, const std::string& fileName, const std::string& after)
{
    const std::string& fresh = FreshProcessAsm(fileName);
    ASSERT_FALSE(fresh.empty()) << "the tarvel program did not compile the sound program";
    EXPECT_EQ(asmText, fresh) << "after the failing source:\n" << after;
}
