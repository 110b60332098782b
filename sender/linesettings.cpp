/*
 * Turns the chosen port settings into termios flags and timings. BaudConstant maps a numeric rate
 * to its speed_t by a linear search of a fixed table. MakeLineSettings clears every flag it may
 * set, then sets character size, parity, stop bits and hardware flow control. CharacterTime counts
 * the bits of one frame and gives their duration at the rate.
 */
#include "linesettings.h"

#include <utility>

namespace {

// Any size other than 5, 6 or 7 falls to CS8.
tcflag_t CharacterSize(TByteSize size)
{
    switch (size) {
    case TByteSize::bs5: return CS5;
    case TByteSize::bs6: return CS6;
    case TByteSize::bs7: return CS7;
    default: return CS8;
    }
}

// Mark and space parity use CMSPAR: with it, PARODD makes the parity bit always 1, and without it
// the bit is always 0. paNone and any other value add no parity bit.
tcflag_t ParityFlags(TParity parity)
{
    switch (parity) {
    case TParity::paOdd: return PARENB | PARODD;
    case TParity::paEven: return PARENB;
    case TParity::paMark: return PARENB | CMSPAR | PARODD;
    case TParity::paSpace: return PARENB | CMSPAR;
    default: return 0;
    }
}

}  // namespace

// A rate missing from the table, such as 0 or 14400, gives nullopt instead of a nearby speed.
std::optional<speed_t> BaudConstant(int rate)
{
    static const std::pair<int, speed_t> speeds[] = {
        {50, B50},       {75, B75},         {110, B110},       {134, B134},     {150, B150},
        {200, B200},     {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
        {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
        {57600, B57600}, {115200, B115200}, {230400, B230400},
    };
    for (const auto& [known, speed] : speeds)
        if (known == rate)
            return speed;
    return std::nullopt;
}

termios MakeLineSettings(const TPortSettings& settings, termios line)
{
    // Each flag this function may set is cleared first, so the result depends only on `settings`
    // and not on what the device held. INPCK is set again below only when parity is used.
    line.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IGNPAR | INPCK);
    line.c_oflag &= ~OPOST;
    line.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    line.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);

    line.c_cflag |= CharacterSize(settings.ByteSize) | ParityFlags(settings.Parity);
    if (settings.Parity != TParity::paNone)
        line.c_iflag |= INPCK;
    // Both sb1_5 and sb2 set CSTOPB, the only other stop-bit choice termios has.
    if (settings.StopBits != TStopBits::sb1)
        line.c_cflag |= CSTOPB;
    // Hardware flow control and the receiver are enabled whatever the settings say.
    line.c_cflag |= CRTSCTS | CLOCAL | CREAD;

    // With VMIN 0, a read returns what has arrived, possibly nothing, instead of waiting for a
    // count of bytes.
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 1;  // reads give up after 100 ms of silence
    return line;
}

std::chrono::nanoseconds CharacterTime(const TPortSettings& settings)
{
    // The enum values of bs5..bs8 are their bit counts, and sb1_5 counts as 2. Example: 7 data
    // bits, even parity and 1 stop bit give 1+7+1+1 = 10 bits, and at 38400 that is 10e9/38400 =
    // 260416 ns.
    const long long bits = 1 + static_cast<int>(settings.ByteSize) + (settings.Parity == TParity::paNone ? 0 : 1) +
                           (settings.StopBits == TStopBits::sb1 ? 1 : 2);
    // A rate of zero or less is taken as 1 so the division cannot fault.
    const long long rate = settings.BaudRate > 0 ? settings.BaudRate : 1;
    return std::chrono::nanoseconds(bits * 1'000'000'000LL / rate);
}
