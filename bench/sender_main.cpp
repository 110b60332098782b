// Sends a generated 1 MiB S-record text over a pseudo-terminal twice: once
// with bare writes (write, then spin until the port reports the queue empty)
// and once through the sender's send loop, which paces each line with 1-ms
// polls.  The difference per line is what the pacing costs.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "sendlines.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Hex2(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// S3 records of 32 data bytes until the text reaches `size` bytes.
std::string SRecordText(size_t size)
{
    std::string text;
    for (unsigned address = 0; text.size() < size; address += 32) {
        std::string record = "S3" + Hex2(4 + 32 + 1);
        unsigned sum = 4 + 32 + 1;
        for (int shift = 24; shift >= 0; shift -= 8) {
            record += Hex2(address >> shift);
            sum += (address >> shift) & 0xFF;
        }
        for (unsigned i = 0; i < 32; ++i) {
            const unsigned byte = (address + i * 7) & 0xFF;
            record += Hex2(byte);
            sum += byte;
        }
        text += record + Hex2(~sum) + "\r\n";
    }
    return text;
}

// Reads the master side until `expected` bytes have come.
class Reader {
public:
    Reader(int master, size_t expected)
        : thread_([this, master, expected] {
              char buffer[65536];
              while (received_ < expected) {
                  pollfd waiting{master, POLLIN, 0};
                  poll(&waiting, 1, 100);
                  ssize_t n = read(master, buffer, sizeof buffer);
                  if (n > 0)
                      received_ += static_cast<size_t>(n);
              }
          })
    {
    }
    size_t Join()
    {
        thread_.join();
        return received_;
    }

private:
    std::atomic<size_t> received_{0};
    std::thread thread_;
};

// Times each line from its display to its advance: write plus pacing.
class TimingHost : public TOwnPortHost {
public:
    explicit TimingHost(TComm& port) : TOwnPortHost(port) {}
    void ShowLine(int, const std::string&) override { lineStart_ = Clock::now(); }
    void Advance(int) override { lineTime += Clock::now() - lineStart_; }
    void ShowResult(TSendResult shown, const std::string&) override { result = shown; }

    Clock::duration lineTime{};
    TSendResult result = srUnknown;

private:
    Clock::time_point lineStart_;
};

double Micro(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

Clock::duration BareWrites(TComm& port, const TSendText& text)
{
    const auto start = Clock::now();
    for (const std::string& line : text.Lines) {
        port.Write(line + "\r\n");
        while (!port.SendDataEmpty()) {
        }
    }
    return Clock::now() - start;
}

}  // namespace

int main()
{
    const std::string bytes = SRecordText(1 << 20);
    const TSendText text = TSendText::FromBytes(bytes);
    const double lines = static_cast<double>(text.Lines.size());

    int master, slave;
    char name[256];
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }

    TComm port;
    port.Settings = {name, 38400, TByteSize::bs8, TParity::paNone, TStopBits::sb1};

    port.Open();
    Reader bareReader(master, bytes.size());
    const Clock::duration bare = BareWrites(port, text);
    bareReader.Join();
    port.Close();

    TSendFlags flags;
    PrepareSend(flags, text);
    TimingHost host(port);
    Reader sendReader(master, bytes.size());
    const auto start = Clock::now();
    RunSend(port, text, flags, host, TSendTiming{});
    const Clock::duration total = Clock::now() - start;
    const size_t received = sendReader.Join();

    std::printf("text: %zu bytes, %.0f lines of S3 records; received %zu bytes, result %d\n", bytes.size(), lines,
                received, host.result);
    std::printf("bare writes:  %8.3f s  %9.0f lines/s  %8.1f us per line\n", Seconds(bare), lines / Seconds(bare),
                Micro(bare) / lines);
    std::printf("send loop:    %8.3f s  %9.0f lines/s  %8.1f us per line (open pause and close included in s)\n",
                Seconds(total), lines / Seconds(host.lineTime), Micro(host.lineTime) / lines);
    std::printf("beyond the write itself: %.1f us per line\n", (Micro(host.lineTime) - Micro(bare)) / lines);
    close(slave);
    close(master);
    return 0;
}
