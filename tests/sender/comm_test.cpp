/*
 * Tests the serial-port layer against a pseudo-terminal. DevicePathOf turns COM names into device
 * paths, with the AUXDEV section of the config able to override one, and it refuses every other
 * name. TComm::Open must throw ECommsError with a readable reason and leave the port closed. A
 * port is kept from a second user by a lock that ends with its holder's process, not by the
 * device's exclusive mark. The queue tests check TimeToDrain against CharacterTime. Each test gets
 * its own config from TempConfig, and the slave path of a PtyPair serves as the port.
 */
#include "comm.h"
#include "linesettings.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ptypair.h"
#include "tempconfig.h"

namespace {

TEST(DevicePath, PortNamesStandForDevices)
{
    TempConfig config;
    // COM3 is overridden in the AUXDEV section. The other COM names follow COMn to /dev/ttyS(n-1),
    // so COM8 gives /dev/ttyS7, and paths pass through unchanged.
    IniWriteString(IniFileName(), "AUXDEV", "COM3", "/dev/ttyUSB0");
    const std::pair<const char*, const char*> table[] = {
        {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"},     {"COM3", "/dev/ttyUSB0"},
        {"COM8", "/dev/ttyS7"}, {"/dev/pts/7", "/dev/pts/7"}, {"/tmp/x", "/tmp/x"},
    };
    for (const auto& [name, device] : table)
        EXPECT_EQ(DevicePathOf(name), device) << name;
}

TEST(DevicePath, OtherNamesAreRefused)
{
    TempConfig config;
    // Refused here are the empty name, COM0 and COM9, lowercase, a trailing blank, a bare device
    // name and another prefix.
    for (const char* name : {"", "COM0", "COM9", "com1", "COM1 ", "ttyS0", "AUX1"})
        EXPECT_THROW(DevicePathOf(name), ECommsError) << '"' << name << '"';
}

// One row of the open-failure table. commName is either a port name or a placeholder that the test
// replaces, and reasonPart must occur somewhere in the error text.
struct OpenFailure {
    const char* what;
    std::string commName;
    const char* reasonPart;
};

// Lets gtest name a failing row by its what field instead of dumping its bytes.
void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.what; }


class CommOpenFailure : public ::testing::TestWithParam<OpenFailure> {
protected:
    // Closing the descriptor releases the flock, so the next case starts with the slave unlocked.
    ~CommOpenFailure() override
    {
        if (lockHolder >= 0)
            close(lockHolder);
    }

    TempConfig config;
    PtyPair pty;
    int lockHolder = -1;
};

TEST_P(CommOpenFailure, ThrowsWithTheReasonAndStaysClosed)
{
    const OpenFailure& c = GetParam();
    std::string name = c.commName;
    // The placeholder becomes a real file in the temporary folder; being no terminal, it must be
    // refused like /dev/null and /tmp.
    if (name == "<regular file>")
        name = config.WriteFile("plain.txt", "text");
    if (name == "<locked terminal>") {
        // Another program that locks the port it uses, as terminal programs do.
        name = pty.SlavePath();
        lockHolder = open(name.c_str(), O_RDWR | O_NOCTTY);
        // LOCK_NB makes the test fail at once if the lock cannot be taken, rather than hang.
        ASSERT_EQ(flock(lockHolder, LOCK_EX | LOCK_NB), 0);
    }
    TComm port;
    port.Settings.CommName = name;
    try {
        port.Open();
        // This is reached only when Open returned without throwing.
        FAIL() << "opened " << name;
    } catch (const ECommsError& error) {
        EXPECT_NE(std::string(error.what()).find(c.reasonPart), std::string::npos) << error.what();
    }
    EXPECT_FALSE(port.IsOpen());
    // A closed port reports its queue as not empty, even right after a Write.
    port.Write("x", 1);  // nothing happens on a closed port
    EXPECT_FALSE(port.SendDataEmpty());
}

// The lambda turns each row's what into the test's name, for example
// Table/CommOpenFailure.lockedByAnotherProgram.
INSTANTIATE_TEST_SUITE_P(
    Table, CommOpenFailure,
    ::testing::Values(OpenFailure{"empty", "", "ポート名がありません"}, OpenFailure{"wrong", "COM9", "COM9"},
                      OpenFailure{"missing", "/dev/no-such-tty", "No such file"},
                      OpenFailure{"folder", "/tmp", "端末装置ではありません"},
                      OpenFailure{"regular", "<regular file>", "端末装置ではありません"},
                      OpenFailure{"notTerminal", "/dev/null", "端末装置ではありません"},
                      OpenFailure{"lockedByAnotherProgram", "<locked terminal>", "他のプログラムが使用中です"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CommOpen, UnknownRateIsRefused)
{
    TempConfig config;
    PtyPair pty;
    TComm port;
    port.Settings.CommName = pty.SlavePath();
    // 12345 is not among the rates BaudConstant knows, so Open must fail before the port counts as
    // open.
    port.Settings.BaudRate = 12345;
    EXPECT_THROW(port.Open(), ECommsError);
    EXPECT_FALSE(port.IsOpen());
}

TEST(CommOpen, BusyPortIsRefused)
{
    TempConfig config;
    PtyPair pty;
    TComm first, second;
    // Both ports name the same slave, so the second Open meets the first one's hold.
    first.Settings.CommName = second.Settings.CommName = pty.SlavePath();
    first.Open();
    try {
        second.Open();
        FAIL() << "opened twice";
    } catch (const ECommsError& error) {
        EXPECT_NE(std::string(error.what()).find("使用中"), std::string::npos) << error.what();
    }
    first.Close();
    int exclusive = -1;
    // TIOCGEXCL reads the device's exclusive mark. It must be 0 after Close, so a busy port is
    // told by the lock, not by a mark that could outlive its holder.
    ASSERT_EQ(ioctl(pty.SlaveFd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "others may open the device again once closed";
    EXPECT_NO_THROW(second.Open()) << "free again once closed";
}

// The port is held by a lock that ends with the process: a sender that is
// killed while it holds the port leaves it free for the next one, also for
// an ordinary user (the device carries no exclusive mark).
TEST(CommOpen, KilledSenderLocksNobodyOut)
{
    TempConfig config;
    PtyPair pty;
    // The child writes one byte into this pipe once Open succeeded, so the parent tests the hold
    // only after the port is taken.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TComm port;
        port.Settings.CommName = pty.SlavePath();
        try {
            port.Open();
        } catch (const ECommsError&) {
            _exit(1);
        }
        if (write(ready[1], "o", 1) != 1)
            _exit(1);
        // The child keeps the port open until it is killed.
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child opened the port";
    close(ready[0]);
    TComm second;
    second.Settings.CommName = pty.SlavePath();
    EXPECT_THROW(second.Open(), ECommsError) << "held while the child lives";
    // SIGKILL leaves the child no chance to call Close. Only the end of the process can release
    // its hold.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    int exclusive = -1;
    ASSERT_EQ(ioctl(pty.SlaveFd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    EXPECT_NO_THROW(second.Open());
}

TEST(CommOpen, PseudoTerminalOpensDespiteMissingModemLines)
{
    TempConfig config;
    PtyPair pty;
    TComm port;
    // Mark parity with 1.5 stop bits is accepted even though the pseudo-terminal has no modem
    // lines to report.
    port.Settings = {pty.SlavePath(), 38400, TByteSize::bs8, TParity::paMark, TStopBits::sb1_5};
    ASSERT_NO_THROW(port.Open());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(port.SendDataEmpty()) << "the transmit queue starts empty";
    port.Write("S9\r\n");
    EXPECT_EQ(pty.ReadAtLeast(4), "S9\r\n");
    EXPECT_TRUE(port.SendDataEmpty());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

// The time the queued bytes need at the line's speed: a pseudo-terminal
// takes what fits its buffer, the rest waits in the port.
TEST(CommQueue, TheQueuedBytesTellHowLongTheyNeed)
{
    TempConfig config;
    PtyPair pty;
    TComm port;
    port.Settings = {pty.SlavePath(), 38400, TByteSize::bs8, TParity::paNone, TStopBits::sb1};
    ASSERT_NO_THROW(port.Open());
    // Half a megabyte is more than the pseudo-terminal's buffer takes, so part of it must stay
    // queued in the port.
    const std::string big(512 * 1024, 'x');
    port.Write(big);
    EXPECT_FALSE(port.SendDataEmpty());
    // Pending counts the bytes the pseudo-terminal already took; only the rest still needs line
    // time.
    const std::size_t taken = pty.Pending();
    const auto drain = port.TimeToDrain();
    // The lower bound allows 128 KiB of slack for bytes buffered outside the port. At 38400 bps
    // 8N1 one character takes 10e9/38400 = 260416 ns, so the drain lies between that time the
    // number of untaken bytes less 131072, and that time 524288.
    EXPECT_GE(drain, CharacterTime(port.Settings) * static_cast<long long>(big.size() - taken - 128 * 1024));
    EXPECT_LE(drain, CharacterTime(port.Settings) * static_cast<long long>(big.size()));
    // Reading makes room, and each look at the port hands it more.
    std::size_t received = 0;
    // The round limit ends the loop if the port stops handing on bytes, instead of spinning
    // forever.
    for (int round = 0; round < 100000 && received < big.size(); ++round) {
        received += pty.ReadAvailable().size();
        // The return value is ignored; the call is made for its side effect of passing queued
        // bytes on.
        port.SendDataEmpty();
    }
    EXPECT_EQ(received, big.size());
    EXPECT_TRUE(port.SendDataEmpty());
    // Even with nothing queued, TimeToDrain is one character's time, not zero.
    EXPECT_EQ(port.TimeToDrain(), CharacterTime(port.Settings)) << "at least one character's time";
    port.Close();
}

}  // namespace
