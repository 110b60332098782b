/*
 * Prepares silent, repeatable fuzz compilations and runs one: the source bytes are written into a
 * scratch folder as fuzz.pas and compiled, and an input/output failure comes back as a flag
 * instead of an exception.
 */
#include "compileonce.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "driver.h"
#include "errors.h"
#include "message.h"

namespace fs = std::filesystem;

void PrepareFuzzCompile()
{
    SetMessageFunction([](const std::string&, const std::string&, MessageIcon) {});
    // A fixed build time stamp, so that compiling the same input again gives the same output.
    setenv("SOURCE_DATE_EPOCH", "1409011200", 1);
    SetCompilePause(std::chrono::milliseconds(0));
}

std::string MakeScratchFolder(const std::string& prefix)
{
    std::mt19937_64 random{std::random_device{}()};
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        // A name that is already taken makes create_directory return false, so the loop draws
        // another number.
        const fs::path candidate = base / (prefix + std::to_string(random() % 1000000000));
        if (fs::create_directory(candidate))
            return candidate.string() + "/";
    }
}

CompileOnceResult CompileOnce(std::string_view source, const std::string& folder)
{
    const std::string name = folder + "fuzz.pas";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        return {false, true};
    std::fwrite(source.data(), 1, source.size(), file);
    std::fclose(file);

    CompileOnceResult result;
    try {
        result.finished = CompileFile(name);
    } catch (const EInOutError&) {
        result.fileError = true;
    }
    return result;
}
