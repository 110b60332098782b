// libFuzzer target: every input is one source file, compiled as the console
// driver compiles it.  Anything but a finished or refused compilation (a
// crash, a sanitizer report, a leak, a hang) is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compileonce.h"

namespace {

std::string scratchFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzCompile();
    scratchFolder = MakeScratchFolder("tarvelfuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CompileOnce(std::string_view(reinterpret_cast<const char*>(data), size), scratchFolder);
    return 0;
}
