/*
 * Tests reading and writing the five port keys of the AUX section through LoadPortSettings and
 * SavePortSettings, each against a fresh config from TempConfig. Reading checks each key on its
 * own, and a text it does not accept gives that key's fallback: empty name, 4800, 7 bits, no
 * parity, 1 stop bit. Writing turns settings back into the same texts, and
 * SavingKeepsOtherSections shows that the rest of the file survives.
 */
#include "portsettings.h"

#include <gtest/gtest.h>

#include "tempconfig.h"

namespace {

// The texts as stored under COMMNAME, BPS, BYTESIZE, PARITY and STOPBITS.
struct AuxTexts {
    const char* commName;
    const char* bps;
    const char* byteSize;
    const char* parity;
    const char* stopBits;
};

struct ReadCase {
    const char* name;
    AuxTexts texts;
    TPortSettings expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }


// gtest makes a new fixture for each row, so each case reads only the keys it wrote itself.
class PortSettingsIni : public ::testing::TestWithParam<ReadCase> {
protected:
    TempConfig config;
};

TEST(PortSettingsIniFile, MissingFileGivesTheFallbacks)
{
    TempConfig config;
    TPortSettings settings;
    LoadPortSettings(settings);
    EXPECT_EQ(settings.CommName, "");
    EXPECT_EQ(settings.BaudRate, 4800);
    EXPECT_EQ(settings.ByteSize, TByteSize::bs7);
    EXPECT_EQ(settings.Parity, TParity::paNone);
    EXPECT_EQ(settings.StopBits, TStopBits::sb1);
}

TEST_P(PortSettingsIni, ReadsTheFiveKeys)
{
    const ReadCase& c = GetParam();
    config.SetAux("COMMNAME", c.texts.commName);
    config.SetAux("BPS", c.texts.bps);
    config.SetAux("BYTESIZE", c.texts.byteSize);
    config.SetAux("PARITY", c.texts.parity);
    config.SetAux("STOPBITS", c.texts.stopBits);
    TPortSettings settings;
    LoadPortSettings(settings);
    EXPECT_EQ(settings, c.expected);
}

// Every key falls back on its own: in five_bits_and_3_stops only "5" and "3" are replaced. The
// words are matched in lower case only, "Even" and "NONE" fall back, "2.0" is not "2", and a
// leading blank spoils a number. The port name is kept as written, even "com3".
INSTANTIATE_TEST_SUITE_P(
    Table, PortSettingsIni,
    ::testing::Values(
        ReadCase{"com2_300_6_odd_1_5", {"COM2", "300", "6", "odd", "1.5"}, {"COM2", 300, TByteSize::bs6, TParity::paOdd, TStopBits::sb1_5}},
        ReadCase{"com8_38400_8_mark_2", {"COM8", "38400", "8", "mark", "2"}, {"COM8", 38400, TByteSize::bs8, TParity::paMark, TStopBits::sb2}},
        ReadCase{"device_path_space", {"/dev/pts/9", "19200", "7", "space", "1"},
                 {"/dev/pts/9", 19200, TByteSize::bs7, TParity::paSpace, TStopBits::sb1}},
        ReadCase{"five_bits_and_3_stops", {"COM1", "9600", "5", "even", "3"}, {"COM1", 9600, TByteSize::bs7, TParity::paEven, TStopBits::sb1}},
        // A rate not in the list, another case, blanks: all fall back.
        ReadCase{"unknown_rate_and_case", {"com3", "115200", "", "Even", "2.0"}, {"com3", 4800, TByteSize::bs7, TParity::paNone, TStopBits::sb1}},
        ReadCase{"blanks_around_texts", {"", " 9600", " 8", "NONE", " 2"}, {"", 4800, TByteSize::bs7, TParity::paNone, TStopBits::sb1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    TPortSettings settings;
    AuxTexts expected;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }


class PortSettingsWrite : public ::testing::TestWithParam<WriteCase> {
protected:
    TempConfig config;
};

TEST_P(PortSettingsWrite, WritesTheFiveKeys)
{
    const WriteCase& c = GetParam();
    SavePortSettings(c.settings);
    EXPECT_EQ(config.Aux("COMMNAME"), c.expected.commName);
    EXPECT_EQ(config.Aux("BPS"), c.expected.bps);
    EXPECT_EQ(config.Aux("BYTESIZE"), c.expected.byteSize);
    EXPECT_EQ(config.Aux("PARITY"), c.expected.parity);
    EXPECT_EQ(config.Aux("STOPBITS"), c.expected.stopBits);
}

// A rate off the list is written as 9600, whereas reading falls back to 4800.
INSTANTIATE_TEST_SUITE_P(
    Table, PortSettingsWrite,
    ::testing::Values(
        WriteCase{"com3_19200_8_space_2", {"COM3", 19200, TByteSize::bs8, TParity::paSpace, TStopBits::sb2}, {"COM3", "19200", "8", "space", "2"}},
        WriteCase{"com1_600_6_odd_1_5", {"COM1", 600, TByteSize::bs6, TParity::paOdd, TStopBits::sb1_5}, {"COM1", "600", "6", "odd", "1.5"}},
        // 5 data bits have no text; a rate outside the list is written as 9600.
        WriteCase{"five_bits_and_rate_off_list", {"COM2", 57600, TByteSize::bs5, TParity::paMark, TStopBits::sb1}, {"COM2", "9600", "", "mark", "1"}},
        WriteCase{"empty_port_name", {"", 38400, TByteSize::bs7, TParity::paNone, TStopBits::sb1}, {"", "38400", "7", "none", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortSettingsIniFile, SavingKeepsOtherSections)
{
    TempConfig config;
    // Only the folder part of the path is kept, up to and including its last slash.
    SaveLastFolder("/work/hex/a.mot");
    SavePortSettings(TPortSettings{});
    EXPECT_EQ(ReadLastFolder(), "/work/hex/");
    TPortSettings loaded;
    LoadPortSettings(loaded);
    // Default settings survive a save and a load unchanged, so the two functions agree on every
    // field.
    EXPECT_EQ(loaded, TPortSettings{});
}

}  // namespace
