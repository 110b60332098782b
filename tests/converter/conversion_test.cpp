// The conversion of whole files: output compared byte for byte with the
// fixtures, damaged inputs refused, names accepted and refused.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "hex2srec.h"
#include "message.h"
#include "testfiles.h"

namespace {

const std::string WorkedRecord = ":10010000214601360121470136007EFE09D2190140";

void ExpectEndMessage(const MessageRecorder& recorder)
{
    ASSERT_EQ(recorder.messages().size(), 1u);
    const RecordedMessage& message = recorder.messages()[0];
    EXPECT_TRUE(std::regex_match(message.text, std::regex("コンバートは終了しました  [0-9]+:[0-9]{2}:[0-9]{2}")))
        << message.text;
    EXPECT_EQ(message.caption, "WENDLOW ");
    EXPECT_EQ(message.icon, MessageIcon::Information);
}

void ExpectSingleWarning(const MessageRecorder& recorder, const std::string& text)
{
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, text);
    EXPECT_EQ(recorder.messages()[0].caption, "WENDLOW ");
    EXPECT_EQ(recorder.messages()[0].icon, MessageIcon::Warning);
}

// What the window is told of a conversion.
struct RecordingView : TConversionView {
    void ShowConversionStart(const std::string& text, std::int64_t size) override
    {
        label = text;
        maximum = size;
    }
    void AdvanceProgress(std::int64_t bytes) override { progress += bytes; }
    void ShowStatusLine(std::string_view line) override { lines.emplace_back(line); }
    void ClearStatusLine() override { cleared = true; }

    std::string label;
    std::int64_t maximum = -1;
    std::int64_t progress = 0;
    std::vector<std::string> lines;
    bool cleared = false;
};

// ---------------------------------------------------------------------------
// Golden conversions

struct GoldenCase {
    const char* name;
    const char* input;
    const char* expected;
};

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class GoldenConversion : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenConversion, WritesTheExpectedMotFileByteForByte)
{
    TempFolder folder;
    const std::string input = folder.CopyFixture(GetParam().input, "image.hex");
    MessageRecorder recorder;

    EXPECT_TRUE(ConvertHexFile(input));

    EXPECT_EQ(ReadWholeFile(folder / "image.mot"), ReadWholeFile(FixturePath(GetParam().expected)));
    ExpectEndMessage(recorder);
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"image.hex", "image.mot"})) << "no temporary file is left";
}

// worked: the two worked examples (segment base 0, then after ":020000021000EC").
// program: a small image with segment and start address records.
// program_lf: the same with LF line ends and no line end after the last line.
// comments: remarks and blank lines produce nothing; lines after the end
//   record are still converted.
// indented: blanks, TABs and byte order marks before the ":" of records.
// lowercase: lower-case digits are read by their value and written upper case.
// linear: type 04 places data above 64 KiB; a later 02 replaces its base.
// split: a record of 255 bytes becomes S2 records of 251 and 4 bytes.
INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenConversion,
                         ::testing::Values(GoldenCase{"Worked", "worked.hex", "worked.mot"},
                                           GoldenCase{"Program", "program.hex", "program.mot"},
                                           GoldenCase{"ProgramLf", "program_lf.hex", "program.mot"},
                                           GoldenCase{"Comments", "comments.hex", "comments.mot"},
                                           GoldenCase{"Indented", "indented.hex", "worked.mot"},
                                           GoldenCase{"LowerCase", "lowercase.hex", "lowercase.mot"},
                                           GoldenCase{"Linear", "linear.hex", "linear.mot"},
                                           GoldenCase{"Split", "split.hex", "split.mot"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hexadecimal text of a byte, written independently of the converter.
std::string Hex2(unsigned byte)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte & 0xFF);
    return text;
}

// Several MiB of records of every length from 1 to 64 bytes, with CR LF and
// LF line ends and comment lines between them: lines of every length cross
// the ends of the reader's and the writer's buffers somewhere.
TEST(Conversion, LargeImageOfMixedRecordsIsConvertedWhole)
{
    std::string hex;
    std::string expected;
    std::uint32_t seed = 7;
    std::uint32_t address = 0;
    for (int i = 0; i < 120000; ++i) {
        const unsigned count = 1 + i % 64;
        std::vector<unsigned> data(count);
        for (unsigned& byte : data) {
            seed = seed * 1103515245u + 12345u;
            byte = seed >> 16 & 0xFF;
        }
        const unsigned low = address & 0xFFFF;
        if (low + count > 0x10000 || i == 0) {
            address = (address + count + 0xFFFF) & ~0xFFFFu;
            const unsigned upper = address >> 16;
            const unsigned sum = 2 + 4 + (upper >> 8) + (upper & 0xFF);
            hex += ":02000004" + Hex2(upper >> 8) + Hex2(upper) + Hex2(0x100 - (sum & 0xFF)) + "\r\n";
        }
        unsigned inSum = count + (address >> 8 & 0xFF) + (address & 0xFF);
        unsigned outSum = count + 4 + (address >> 16 & 0xFF) + (address >> 8 & 0xFF) + (address & 0xFF);
        std::string digits;
        for (unsigned byte : data) {
            digits += Hex2(byte);
            inSum += byte;
            outSum += byte;
        }
        hex += ":" + Hex2(count) + Hex2(address >> 8) + Hex2(address) + "00" + digits + Hex2(0x100 - (inSum & 0xFF)) +
               (i % 3 == 0 ? "\n" : "\r\n");
        if (i % 1000 == 0)
            hex += "; comment line " + std::to_string(i) + "\r\n";
        expected += "S2" + Hex2(count + 4) + Hex2(address >> 16) + Hex2(address >> 8) + Hex2(address) + digits +
                    Hex2(~outSum) + "\r\n";
        address += count;
    }
    hex += ":00000001FF\r\n";
    expected += "S804000000FB\r\n";
    ASSERT_GT(hex.size(), 3u << 20);
    TempFolder folder;
    const std::string input = folder.Write("image.hex", hex);
    MessageRecorder recorder;

    EXPECT_TRUE(ConvertHexFile(input));

    const std::string written = ReadWholeFile(folder / "image.mot");
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "the output differs from the records written by the test";
}

TEST(Conversion, ReplacesAnEarlierMotFileAndGivesItTheUsualMode)
{
    TempFolder folder;
    const std::string input = folder.CopyFixture("worked.hex", "image.hex");
    folder.Write("image.mot", "OLD\r\n");
    MessageRecorder recorder;

    EXPECT_TRUE(ConvertHexFile(input));

    EXPECT_EQ(ReadWholeFile(folder / "image.mot"), ReadWholeFile(FixturePath("worked.mot")));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat((folder / "image.mot").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(Conversion, BlanksAndTabsAfterTheChecksumAreRead)
{
    // Every line of worked.hex with the tail after its checksum.
    const std::string records[] = {WorkedRecord, ":020000021000EC", WorkedRecord, ":00000001FF"};
    for (const std::string& tail : {std::string("  "), std::string("\t"), std::string(" \t "), std::string(2000, ' ')}) {
        std::string text;
        for (const std::string& record : records)
            text += record + tail + "\r\n";
        TempFolder folder;
        const std::string input = folder.Write("image.hex", text);
        MessageRecorder recorder;

        EXPECT_TRUE(ConvertHexFile(input)) << tail.size() << " characters";

        EXPECT_EQ(ReadWholeFile(folder / "image.mot"), ReadWholeFile(FixturePath("worked.mot")));
    }
}

// ---------------------------------------------------------------------------
// Digits, read and written several at a time: every position of a text
// longer than one block, every case, every kind of character next to the
// digits (a byte with its top bit set included).

TEST(Digits, EveryNonDigitAtEveryPositionIsFound)
{
    const std::string good = "0123456789ABCDEFabcdef0f1F2e3D4c5B6a";   // 18 pairs
    std::uint8_t bytes[18];
    unsigned sum = 0;
    ASSERT_TRUE(DecodeHexPairs(reinterpret_cast<const unsigned char*>(good.data()), 18, bytes, sum));
    unsigned expectedSum = 0;
    for (std::size_t i = 0; i < 18; ++i) {
        const unsigned byte = static_cast<unsigned>(std::stoul(good.substr(2 * i, 2), nullptr, 16));
        EXPECT_EQ(bytes[i], byte) << i;
        expectedSum += byte;
    }
    EXPECT_EQ(sum, expectedSum);
    const char bad[] = {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\x80', '\xB0', '\xC1', '\xE6', '\xFF'};
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (char c : bad) {
            std::string text = good;
            text[at] = c;
            unsigned ignored = 0;
            EXPECT_FALSE(DecodeHexPairs(reinterpret_cast<const unsigned char*>(text.data()), 18, bytes, ignored))
                << "position " << at << ", byte " << (c & 0xFF);
        }
    }
}

TEST(Digits, TextsOfEveryLengthAreReadWithTheirSum)
{
    std::string text;
    for (unsigned i = 0; i < 80; ++i)
        text += Hex2(i * 53 + 7);
    for (std::size_t pairs = 0; pairs <= 40; ++pairs) {
        std::uint8_t bytes[40];
        unsigned sum = 3;
        ASSERT_TRUE(DecodeHexPairs(reinterpret_cast<const unsigned char*>(text.data()), pairs, bytes, sum)) << pairs;
        unsigned expectedSum = 3;
        for (std::size_t i = 0; i < pairs; ++i) {
            EXPECT_EQ(bytes[i], (i * 53 + 7) & 0xFF) << pairs << " pairs, byte " << i;
            expectedSum += (i * 53 + 7) & 0xFF;
        }
        EXPECT_EQ(sum, expectedSum) << pairs << " pairs";
    }
}

TEST(Digits, BytesAreWrittenInUpperCaseWithTheirSum)
{
    std::uint8_t data[40];
    for (std::size_t i = 0; i < sizeof data; ++i)
        data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::size_t count = 0; count <= sizeof data; ++count) {
        char out[2 * sizeof data];
        unsigned sum = 5;
        const char* end = PutHexBytes(out, data, count, sum);
        std::string expected;
        unsigned expectedSum = 5;
        for (std::size_t i = 0; i < count; ++i) {
            expected += Hex2(data[i]);
            expectedSum += data[i];
        }
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(end - out)), expected) << count;
        EXPECT_EQ(sum, expectedSum) << count;
    }
}

// ---------------------------------------------------------------------------
// Damaged inputs: the whole file is refused, the warning names the line and
// the fault, and an earlier ".mot" stays as it was.

struct DamagedCase {
    const char* name;
    std::string text;
    int line;
    const char* fault;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedInput : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedInput, RefusesTheFileAndKeepsTheEarlierMot)
{
    TempFolder folder;
    const std::string input = folder.Write("image.hex", GetParam().text);
    folder.Write("image.mot", "OLD\r\n");
    MessageRecorder recorder;

    EXPECT_FALSE(ConvertHexFile(input));

    ExpectSingleWarning(recorder, std::to_string(GetParam().line) + "行目: " + GetParam().fault);
    EXPECT_EQ(ReadWholeFile(folder / "image.mot"), "OLD\r\n");
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"image.hex", "image.mot"})) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedInput,
    ::testing::Values(
        DamagedCase{"BadChecksum", ":10010000214601360121470136007EFE09D2190141\r\n", 1, HexFault::WrongChecksum},
        DamagedCase{"BadChecksumOnALaterLine", "; image\r\n" + WorkedRecord + "\r\n:0100000000FE\r\n", 3,
                    HexFault::WrongChecksum},
        DamagedCase{"ShortLine", WorkedRecord + "\r\n:100100002146013601214701\r\n", 2, HexFault::WrongLength},
        DamagedCase{"ColonAlone", ":\r\n", 1, HexFault::WrongLength},
        DamagedCase{"LongerThanItsCount", WorkedRecord + "00\r\n", 1, HexFault::WrongLength},
        DamagedCase{"LineFarLongerThanAnyRecord", ":" + std::string(2000, '0') + "\n", 1, HexFault::WrongLength},
        DamagedCase{"NonHexDigit", ":10010000214601360121470136007GFE09D2190140\r\n", 1, HexFault::NotHexDigit},
        DamagedCase{"UnknownType", ":00000006FA\r\n", 1, HexFault::UnknownType},
        // Type 10 ends in "0" but is not a data record.
        DamagedCase{"TypeReadByBothDigits", ":00000010F0\r\n", 1, HexFault::UnknownType},
        DamagedCase{"SegmentRecordOfOneByte", ":0100000210ED\r\n", 1, HexFault::WrongLength},
        DamagedCase{"LinearBaseBeyond24Bits", ":020000040100F9\r\n:0100000000FF\r\n", 2, HexFault::AddressBeyond24Bits},
        DamagedCase{"RecordCrossingThe24BitLimit",
                    ":0200000400FFFB\r\n:10FFF80000000000000000000000000000000000F9\r\n", 2,
                    HexFault::AddressBeyond24Bits},
        DamagedCase{"DamageAfterTheEndRecord", ":00000001FF\r\n:00000001FE\r\n", 2, HexFault::WrongChecksum},
        // Blanks after the checksum are read, so the checksum still decides.
        DamagedCase{"BadChecksumBeforeBlanks", ":0100000000FE \t\r\n", 1, HexFault::WrongChecksum},
        DamagedCase{"TextAfterTheChecksum", WorkedRecord + " x\r\n", 1, HexFault::NotHexDigit},
        DamagedCase{"CommentAfterTheChecksum", WorkedRecord + "\t; start\r\n", 1, HexFault::NotHexDigit},
        DamagedCase{"BlankInsideTheRecord", ":10010000 214601360121470136007EFE09D2190140\r\n", 1, HexFault::NotHexDigit},
        DamagedCase{"TextFarBeyondTheBlanks", WorkedRecord + std::string(2000, ' ') + "x\r\n", 1,
                    HexFault::WrongLength}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A file without an end record may have been cut short: it is refused with a
// warning that names it, and an earlier ".mot" stays as it was.

struct MissingEndCase {
    const char* name;
    std::string text;
};

void PrintTo(const MissingEndCase& c, std::ostream* out) { *out << c.name; }

class MissingEndRecord : public ::testing::TestWithParam<MissingEndCase> {};

TEST_P(MissingEndRecord, RefusesTheFileAndKeepsTheEarlierMot)
{
    TempFolder folder;
    const std::string input = folder.Write("image.hex", GetParam().text);
    folder.Write("image.mot", "OLD\r\n");
    MessageRecorder recorder;

    EXPECT_FALSE(ConvertHexFile(input));

    ExpectSingleWarning(recorder, "終了レコード(タイプ01)がありません\n" + input);
    EXPECT_EQ(ReadWholeFile(folder / "image.mot"), "OLD\r\n");
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"image.hex", "image.mot"})) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingEndRecord,
    ::testing::Values(MissingEndCase{"EmptyFile", ""},
                      MissingEndCase{"CutAtALineEnd", WorkedRecord + "\r\n:020000021000EC\r\n" + WorkedRecord + "\r\n"},
                      MissingEndCase{"CutWithoutALineEnd", WorkedRecord + "\r\n" + WorkedRecord},
                      MissingEndCase{"OnlyRemarks", "; image\r\n\r\nend\r\n"},
                      MissingEndCase{"BinaryGarbage", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\x10\xFF\n\x80", 14)},
                      MissingEndCase{"EndRecordBehindAnotherCharacter", WorkedRecord + "\r\nx:00000001FF\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Killed while it writes: the temporary file is removed and the program dies
// of the signal; an earlier ".mot" stays as it was.

// Raises the signal in the middle of the conversion, once the temporary file
// exists and part of the output is buffered.
struct SignallingView : TConversionView {
    explicit SignallingView(int signal) : signal(signal) {}
    void AdvanceProgress(std::int64_t) override
    {
        if (++lines == 100 && signal != 0)
            ::raise(signal);
    }
    int signal;
    int lines = 0;
};

// How the child that converted the file ended: the signal that ended it, or
// 0 when it exited.
int SignalThatEndedConversion(const std::string& input, int signal)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (signal == SIGXFSZ) {
            // The write beyond the limit raises the signal itself.
            const rlimit small{16 * 1024, 16 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        MessageRecorder recorder;
        SignallingView view(signal == SIGXFSZ ? 0 : signal);
        ConvertHexFile(input, view);
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(KilledConversion, RemovesTheTemporaryFileAndDiesOfTheSignal)
{
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += WorkedRecord + "\r\n";
    text += ":00000001FF\r\n";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) {
        TempFolder folder;
        const std::string input = folder.Write("image.hex", text);
        folder.Write("image.mot", "OLD\r\n");

        EXPECT_EQ(SignalThatEndedConversion(input, signal), signal) << strsignal(signal);

        EXPECT_EQ(ReadWholeFile(folder / "image.mot"), "OLD\r\n") << strsignal(signal);
        EXPECT_EQ(folder.Entries(), (std::set<std::string>{"image.hex", "image.mot"})) << strsignal(signal);
    }
}

TEST(KilledConversion, TheSignalsActAsBeforeOnceTheConversionIsOver)
{
    TempFolder folder;
    const std::string input = folder.CopyFixture("worked.hex", "image.hex");
    MessageRecorder recorder;
    const auto previous = std::signal(SIGHUP, SIG_IGN);

    EXPECT_TRUE(ConvertHexFile(input));

    struct sigaction action {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
    std::signal(SIGHUP, previous);
}

// ---------------------------------------------------------------------------
// Read and write errors in the middle of a conversion: a warning that names
// the file that failed and the system's reason, no end message, and an
// earlier ".mot" stays as it was.

// Files written by this process may not grow beyond the limit while it lives;
// a write beyond it fails (SIGXFSZ ignored) as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST(FailedConversion, ReadErrorWarnsAndKeepsTheEarlierMot)
{
    TempFolder folder;
    // A regular file by its status whose reading fails: this process's memory
    // at address 0.
    ASSERT_EQ(::symlink("/proc/self/mem", (folder / "image.hex").c_str()), 0);
    folder.Write("image.mot", "OLD\r\n");
    MessageRecorder recorder;

    EXPECT_FALSE(ConvertHexFile(folder / "image.hex"));

    ExpectSingleWarning(recorder,
                        "ファイルの読み込みに失敗しました\n" + (folder / "image.hex") + ": " + std::strerror(EIO));
    EXPECT_EQ(ReadWholeFile(folder / "image.mot"), "OLD\r\n");
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"image.hex", "image.mot"})) << "no temporary file is left";
}

TEST(FailedConversion, WriteErrorWarnsAndKeepsTheEarlierMot)
{
    TempFolder folder;
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += WorkedRecord + "\r\n";
    text += ":00000001FF\r\n";
    const std::string input = folder.Write("image.hex", text);
    folder.Write("image.mot", "OLD\r\n");
    MessageRecorder recorder;

    bool converted = true;
    {
        const FileSizeLimit limit(16 * 1024);
        converted = ConvertHexFile(input);
    }

    EXPECT_FALSE(converted);
    ExpectSingleWarning(recorder,
                        "ファイルの書き込みに失敗しました\n" + (folder / "image.mot") + ": " + std::strerror(EFBIG));
    EXPECT_EQ(ReadWholeFile(folder / "image.mot"), "OLD\r\n");
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"image.hex", "image.mot"})) << "no temporary file is left";
}

// ---------------------------------------------------------------------------
// Names

TEST(Names, NameWithoutExtensionIsConvertedAsHex)
{
    TempFolder folder;
    folder.CopyFixture("worked.hex", "PROG.HEX");
    MessageRecorder recorder;

    EXPECT_TRUE(ConvertHexFile(folder / "PROG"));

    EXPECT_EQ(ReadWholeFile(folder / "PROG.mot"), ReadWholeFile(FixturePath("worked.mot")));
    ExpectEndMessage(recorder);
}

TEST(Names, NameWithoutExtensionFindsTheLowerCaseExtension)
{
    TempFolder folder;
    folder.CopyFixture("worked.hex", "sample.hex");
    MessageRecorder recorder;

    EXPECT_TRUE(ConvertHexFile(folder / "sample"));

    EXPECT_EQ(ReadWholeFile(folder / "sample.mot"), ReadWholeFile(FixturePath("worked.mot")));
    ExpectEndMessage(recorder);
}

TEST(Names, LowerCaseExtensionIsAccepted)
{
    TempFolder folder;
    const std::string input = folder.CopyFixture("worked.hex", "prog.hex");
    MessageRecorder recorder;

    EXPECT_TRUE(ConvertHexFile(input));

    EXPECT_EQ(ReadWholeFile(folder / "prog.mot"), ReadWholeFile(FixturePath("worked.mot")));
}

struct RefusedName {
    const char* name;
    const char* file;     // the name given, inside the folder
    const char* warning;
    const char* named;    // the file the warning names on its second line, or empty
    int reason;           // the system's error the warning gives after the file, or 0
};

void PrintTo(const RefusedName& c, std::ostream* out) { *out << c.name; }

class RefusedNames : public ::testing::TestWithParam<RefusedName> {};

// Nothing is converted: the warning comes before any line is read, and no
// file is made.  The conversion runs as an ordinary user, whom a locked
// file and a read-only folder stop.
TEST_P(RefusedNames, WarnAndWriteNothing)
{
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    folder.CopyFixture("worked.hex", "prog.txt");
    ::mkdir((folder / "folder.hex").c_str(), 0777);
    ::chmod(folder.CopyFixture("worked.hex", "locked.hex").c_str(), 0);
    ::mkdir((folder / "ro").c_str(), 0755);
    folder.CopyFixture("worked.hex", "ro/prog.hex");
    ::chmod((folder / "ro").c_str(), 0555);
    folder.CopyFixture("worked.hex", "taken.hex");
    ::mkdir((folder / "taken.mot").c_str(), 0777);
    const std::set<std::string> before = folder.Entries();

    const std::string seen = InChildAsOrdinaryUser([&] {
        MessageRecorder recorder;
        RecordingView view;
        std::string result = ConvertHexFile(folder / GetParam().file, view) ? "converted" : "refused";
        result += " after " + std::to_string(view.lines.size()) + " lines";
        for (const RecordedMessage& message : recorder.messages())
            result += "\n[" + message.caption + "] " + message.text;
        return result;
    });

    const std::string named = GetParam().named;
    std::string warning = GetParam().warning;
    if (!named.empty())
        warning += "\n" + (folder / named);
    if (GetParam().reason != 0)
        warning += std::string(": ") + std::strerror(GetParam().reason);
    EXPECT_EQ(seen, "refused after 0 lines\n[WENDLOW ] " + warning);
    EXPECT_EQ(folder.Entries(), before);
    EXPECT_EQ(TempFolder::EntriesOf(folder / "ro"), std::set<std::string>{"prog.hex"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedNames,
    ::testing::Values(
        RefusedName{"WrongExtension", "prog.txt", "無効なファイル名です", "", 0},
        RefusedName{"MissingFile", "missing.hex", "ファイルが見つかりません", "missing.hex", 0},
        RefusedName{"MissingWithoutExtension", "missing", "ファイルが見つかりません", "missing.HEX", 0},
        RefusedName{"Folder", "folder.hex", "ファイルが見つかりません", "folder.hex", 0},
        RefusedName{"UnreadableFile", "locked.hex", "ファイルの読み込みに失敗しました", "locked.hex", EACCES},
        RefusedName{"ReadOnlyFolder", "ro/prog.hex", "ファイルの書き込みに失敗しました", "ro/prog.mot", EACCES},
        RefusedName{"FolderWhereTheMotGoes", "taken.hex", "ファイルの書き込みに失敗しました", "taken.mot", EISDIR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Names, NameLongerThan255IsRefusedNotCut)
{
    // Cut to 255 characters, the name would read ".../prog" and then name
    // prog.HEX, another file.
    TempFolder folder;
    std::filesystem::path dir = folder.path();
    const std::size_t stemLength = 255 - std::string("/prog").size();
    const std::string padding(stemLength - dir.string().size() - 1, 'd');
    dir /= padding;
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(FixturePath("worked.hex"), dir / "prog.HEX");
    std::filesystem::copy_file(FixturePath("worked.hex"), dir / "prog.hex");
    const std::string longName = (dir / "prog.hex").string();
    ASSERT_GT(longName.size(), 255u);
    ASSERT_EQ((dir / "prog").string().size(), 255u);
    MessageRecorder recorder;

    EXPECT_FALSE(ConvertHexFile(longName));

    ExpectSingleWarning(recorder, "無効なファイル名です");
    EXPECT_FALSE(std::filesystem::exists(dir / "prog.mot"));
}

// ---------------------------------------------------------------------------
// What the window is told

TEST(View, ProgressCountsEveryByteOfTheFileWithEitherLineEnd)
{
    for (const char* fixture : {"program.hex", "program_lf.hex"}) {
        TempFolder folder;
        const std::string input = folder.CopyFixture(fixture, "abcdefghijklmnopqrst.hex");
        MessageRecorder recorder;
        RecordingView view;

        EXPECT_TRUE(ConvertHexFile(input, view));

        const auto size = static_cast<std::int64_t>(ReadWholeFile(input).size());
        EXPECT_EQ(view.label, "ABCDEFGHIJKLMNOP") << fixture;
        EXPECT_EQ(view.maximum, size) << fixture;
        EXPECT_EQ(view.progress, size) << fixture;
        ASSERT_FALSE(view.lines.empty());
        EXPECT_EQ(view.lines.front(), WorkedRecord) << "lines are shown without their line end";
        EXPECT_TRUE(view.cleared);
    }
}

TEST(View, RefusedNameShowsItsLabelWithAnEmptyBarOf100)
{
    MessageRecorder recorder;
    RecordingView view;

    EXPECT_FALSE(ConvertHexFile("prog.txt", view));

    EXPECT_EQ(view.label, "PROG.TXT");
    EXPECT_EQ(view.maximum, 100);
    EXPECT_EQ(view.progress, 0);
}

TEST(View, LabelIsCutBySixteenCharactersAndUpperCasedAsAscii)
{
    EXPECT_EQ(ConversionLabelText("short.hex"), "SHORT.HEX");
    EXPECT_EQ(ConversionLabelText("abcdefghijklmnopqrstu.hex"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(ConversionLabelText("データファイル_prog.hex"), "データファイル_PROG.HEX");
    EXPECT_EQ(ConversionLabelText("ｄａｔａファイルの名前がとても長いです.hex"), "ｄａｔａファイルの名前がとても長");
}

}  // namespace
