#include "cp932.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// Converts with iconv; an input sequence that does not convert is replaced
// and conversion goes on after it (after the whole character for UTF-8 input).
std::string Convert(const char* to, const char* from, std::string_view input, std::string_view replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);

    std::string output;
    char buffer[1024];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<size_t>(out - buffer));
        if (result != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a cut sequence at the end): replace one byte and go on.
        output.append(replacement);
        ++in;
        --inLeft;
        // Skip the rest of a multi-byte UTF-8 character as well.
        while (std::string_view(from) == "UTF-8" && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
            ++in;
            --inLeft;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return output;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes)
{
    return Convert("UTF-8", "CP932", bytes, "\xEF\xBF\xBD");
}

std::string Utf8ToCp932(std::string_view text)
{
    return Convert("CP932", "UTF-8", text, "?");
}
