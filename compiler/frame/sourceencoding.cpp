#include "sourceencoding.h"

#include <cstddef>

namespace {

// The UTF-8 sequence being read: how many continuation bytes are still to
// come and the range the next one must lie in (narrower than 80..BF after
// E0, ED, F0 and F4, which keeps out overlong forms, surrogates and
// characters past U+10FFFF).
struct TUtf8Sequence {
    int Needed = 0;
    unsigned char Low = 0x80;
    unsigned char High = 0xBF;
};

// Takes one byte; false when it cannot stand there.
bool TakeByte(TUtf8Sequence& sequence, unsigned char c)
{
    if (sequence.Needed > 0) {
        if (c < sequence.Low || c > sequence.High)
            return false;
        --sequence.Needed;
        sequence.Low = 0x80;
        sequence.High = 0xBF;
        return true;
    }
    if (c < 0x80)
        return true;
    if (c >= 0xC2 && c <= 0xDF) {
        sequence.Needed = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        sequence.Needed = 2;
        sequence.Low = c == 0xE0 ? 0xA0 : 0x80;
        sequence.High = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        sequence.Needed = 3;
        sequence.Low = c == 0xF0 ? 0x90 : 0x80;
        sequence.High = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool HoldsOnlyUtf8(std::FILE* file)
{
    static unsigned char chunk[64 * 1024];
    TUtf8Sequence sequence;
    bool valid = true;
    while (valid) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        for (std::size_t i = 0; i < got && valid; ++i)
            valid = TakeByte(sequence, chunk[i]);
        if (got < sizeof chunk)
            break;
    }
    valid = valid && sequence.Needed == 0 && !std::ferror(file);
    std::clearerr(file);
    std::rewind(file);
    return valid;
}
