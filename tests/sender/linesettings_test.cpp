/*
 * Tests the pure mapping of port settings onto the line. MakeLineSettings takes TPortSettings and
 * a starting termios and must set size, parity and stop bits while forcing raw bytes and RTS/CTS
 * flow. BaudConstant turns a rate into a termios speed, and CharacterTime gives one character's
 * duration on the line. The parameterised table drives the first of these, starting from the same
 * cooked line each time.
 */
#include "linesettings.h"

#include <gtest/gtest.h>

namespace {

// size is the expected CSIZE value. The four flags give whether PARENB, PARODD, CMSPAR and CSTOPB
// must be set.
struct LineCase {
    const char* name;
    TPortSettings settings;
    tcflag_t size;
    bool parity, odd, stick, twoStops;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }


class LineSettingsTable : public ::testing::TestWithParam<LineCase> {};

// A line as a terminal might hand it over: cooked, echoing, with flags the
// sender must clear.
termios CookedLine()
{
    // Every parity bit and CSTOPB start set, so the rows that expect them cleared show that the
    // mapping clears them.
    termios line{};
    line.c_iflag = ICRNL | IXON | IXOFF | ISTRIP | IGNPAR;
    line.c_oflag = OPOST | ONLCR;
    line.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
    line.c_cflag = CS8 | PARENB | PARODD | CMSPAR | CSTOPB | HUPCL;
    return line;
}

TEST_P(LineSettingsTable, MapsToTermiosFlags)
{
    const LineCase& c = GetParam();
    const termios line = MakeLineSettings(c.settings, CookedLine());
    EXPECT_EQ(line.c_cflag & CSIZE, c.size);
    EXPECT_EQ((line.c_cflag & PARENB) != 0, c.parity);
    EXPECT_EQ((line.c_cflag & PARODD) != 0, c.odd);
    EXPECT_EQ((line.c_cflag & CMSPAR) != 0, c.stick);
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, c.twoStops);
    // INPCK must follow PARENB, so parity is checked on input exactly when it is sent.
    EXPECT_EQ((line.c_iflag & INPCK) != 0, c.parity) << "received parity is checked";
    // Fixed for every line: CTS/RTS flow, modem status ignored, raw bytes.
    EXPECT_NE(line.c_cflag & CRTSCTS, 0u);
    EXPECT_NE(line.c_cflag & CLOCAL, 0u);
    EXPECT_NE(line.c_cflag & CREAD, 0u);
    // HUPCL comes from CookedLine and is named in no setting, so it must survive the mapping.
    EXPECT_NE(line.c_cflag & HUPCL, 0u) << "flags it does not own are kept";
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP | IGNPAR), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
}

// Mark is PARENB|PARODD|CMSPAR and space is PARENB|CMSPAR. Since termios knows only one or two
// stop bits, 1.5 is expected as CSTOPB.
INSTANTIATE_TEST_SUITE_P(
    Table, LineSettingsTable,
    ::testing::Values(
        LineCase{"7E1", {"COM1", 9600, TByteSize::bs7, TParity::paEven, TStopBits::sb1}, CS7, true, false, false, false},
        LineCase{"8N1", {"COM1", 9600, TByteSize::bs8, TParity::paNone, TStopBits::sb1}, CS8, false, false, false, false},
        LineCase{"7O1", {"COM1", 9600, TByteSize::bs7, TParity::paOdd, TStopBits::sb1}, CS7, true, true, false, false},
        LineCase{"8M1", {"COM1", 9600, TByteSize::bs8, TParity::paMark, TStopBits::sb1}, CS8, true, true, true, false},
        LineCase{"7S1", {"COM1", 9600, TByteSize::bs7, TParity::paSpace, TStopBits::sb1}, CS7, true, false, true, false},
        LineCase{"8N2", {"COM1", 9600, TByteSize::bs8, TParity::paNone, TStopBits::sb2}, CS8, false, false, false, true},
        LineCase{"6N1.5 sent as 2", {"COM1", 9600, TByteSize::bs6, TParity::paNone, TStopBits::sb1_5}, CS6, false, false,
                 false, true},
        LineCase{"5E2", {"COM1", 9600, TByteSize::bs5, TParity::paEven, TStopBits::sb2}, CS5, true, false, false, true}),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so "6N1.5 sent as 2" becomes
        // "6N1_5_sent_as_2".
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(LineSettingsBaud, EveryRateOfTheListHasASpeed)
{
    const std::pair<int, speed_t> expected[] = {{300, B300},   {600, B600},   {1200, B1200},   {2400, B2400},
                                                {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}};
    for (const auto& [rate, speed] : expected)
        EXPECT_EQ(BaudConstant(rate), speed) << rate;
    // A rate off the list, and zero, give an empty optional rather than some speed.
    EXPECT_FALSE(BaudConstant(12345).has_value());
    EXPECT_FALSE(BaudConstant(0).has_value());
}

// The time a character takes on the line, from which the sender knows how
// long its queued bytes need: start bit, data bits, parity, stop bits.
TEST(LineSettingsTiming, ACharacterTakesItsBitsAtTheRate)
{
    // Bits per character are 1 start + data + 1 if any parity + stops, with 1.5 counted as 2. So
    // 7E1 gives 10, 8M2 gives 12, 5N1 gives 7 and 6O1.5 gives 10. Integer division truncates, so
    // 10e9/38400 gives 260416 ns.
    const std::pair<TPortSettings, long long> expected[] = {
        {{"COM1", 38400, TByteSize::bs8, TParity::paNone, TStopBits::sb1}, 10 * 1'000'000'000LL / 38400},
        {{"COM1", 38400, TByteSize::bs7, TParity::paEven, TStopBits::sb1}, 10 * 1'000'000'000LL / 38400},
        {{"COM1", 9600, TByteSize::bs8, TParity::paMark, TStopBits::sb2}, 12 * 1'000'000'000LL / 9600},
        {{"COM1", 300, TByteSize::bs5, TParity::paNone, TStopBits::sb1}, 7 * 1'000'000'000LL / 300},
        {{"COM1", 4800, TByteSize::bs6, TParity::paOdd, TStopBits::sb1_5}, 10 * 1'000'000'000LL / 4800},
    };
    for (const auto& [settings, nanoseconds] : expected)
        EXPECT_EQ(CharacterTime(settings).count(), nanoseconds) << settings.BaudRate;
}

}  // namespace
