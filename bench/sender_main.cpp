// Sends a generated 1 MiB S-record text over a pseudo-terminal twice: once
// with bare writes (write, then spin until the port reports the queue empty)
// and once through the sender's send loop, which looks at the queue once
// right after the write and then every millisecond.  The difference per line
// is what the pacing costs.  A third send of long lines to a reader that
// takes the bytes slowly shows how late the loop sees a line gone: from the
// read that made room for a line's last bytes to the line's advance.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>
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

// Reads the master side until `expected` bytes have come, or, once Join is
// called, until nothing more comes for a moment: a send that failed half-way
// ends the reading instead of leaving it waiting for ever.
class Reader {
public:
    Reader(int master, size_t expected)
        : thread_([this, master, expected] {
              char buffer[65536];
              while (received_ < expected) {
                  pollfd waiting{master, POLLIN, 0};
                  const int ready = poll(&waiting, 1, 100);
                  if (ready <= 0) {
                      if (stop_)
                          break;
                      continue;
                  }
                  ssize_t n = read(master, buffer, sizeof buffer);
                  if (n > 0)
                      received_ += static_cast<size_t>(n);
              }
          })
    {
    }
    size_t Join()
    {
        stop_ = true;
        thread_.join();
        return received_;
    }

private:
    std::atomic<size_t> received_{0};
    std::atomic<bool> stop_{false};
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

// Reads the master side in small pieces with a pause before each, and notes
// when each read returned.
class SlowReader {
public:
    SlowReader(int master, size_t expected)
        : thread_([this, master, expected] {
              char buffer[4096];
              size_t received = 0;
              while (received < expected) {
                  std::this_thread::sleep_for(std::chrono::microseconds(300));
                  pollfd waiting{master, POLLIN, 0};
                  if (poll(&waiting, 1, 100) <= 0) {
                      if (stop_)
                          break;
                      continue;
                  }
                  ssize_t n = read(master, buffer, sizeof buffer);
                  if (n > 0) {
                      received += static_cast<size_t>(n);
                      const std::lock_guard<std::mutex> lock(mutex_);
                      reads_.push_back(Clock::now());
                  }
              }
          })
    {
    }
    std::vector<Clock::time_point> Join()
    {
        stop_ = true;
        thread_.join();
        return reads_;
    }

private:
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Clock::time_point> reads_;
    std::thread thread_;
};

// Notes when each line was advanced.
class AdvanceHost : public TOwnPortHost {
public:
    explicit AdvanceHost(TComm& port) : TOwnPortHost(port) {}
    void ShowLine(int, const std::string&) override {}
    void Advance(int) override { advances.push_back(Clock::now()); }
    void ShowResult(TSendResult shown, const std::string&) override { result = shown; }

    std::vector<Clock::time_point> advances;
    TSendResult result = srUnknown;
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

    // The bare writes and the send loop take turns, and the fastest of each
    // is kept: on a loaded machine a single pair can put the bare writes
    // above the send loop that does the same writes and more.
    constexpr int Rounds = 5;
    Clock::duration bare = Clock::duration::max();
    Clock::duration lineTime = Clock::duration::max();
    Clock::duration total = Clock::duration::max();
    for (int round = 0; round < Rounds; ++round) {
        port.Open();
        Reader bareReader(master, bytes.size());
        bare = std::min(bare, BareWrites(port, text));
        bareReader.Join();
        port.Close();

        TSendFlags flags;
        PrepareSend(flags, text);
        TimingHost host(port);
        Reader sendReader(master, bytes.size());
        const auto start = Clock::now();
        RunSend(port, text, flags, host, TSendTiming{});
        const Clock::duration elapsed = Clock::now() - start;
        const size_t received = sendReader.Join();
        if (host.result != srDone || received != bytes.size()) {
            std::fprintf(stderr, "the send failed: result %d, %zu of %zu bytes received\n", host.result, received,
                         bytes.size());
            return 1;
        }
        total = std::min(total, elapsed);
        lineTime = std::min(lineTime, host.lineTime);
    }

    std::printf("text: %zu bytes, %.0f lines of S3 records; fastest of %d rounds\n", bytes.size(), lines, Rounds);
    std::printf("bare writes:  %8.3f s  %9.0f lines/s  %8.1f us per line\n", Seconds(bare), lines / Seconds(bare),
                Micro(bare) / lines);
    std::printf("send loop:    %8.3f s  %9.0f lines/s  %8.1f us per line (open pause and close included in s)\n",
                Seconds(total), lines / Seconds(lineTime), Micro(lineTime) / lines);
    const double beyond = (Micro(lineTime) - Micro(bare)) / lines;
    if (beyond >= 0)
        std::printf("beyond the write itself: %.1f us per line\n", beyond);
    else
        std::printf("beyond the write itself: below the measurement's noise (%.1f us per line)\n", beyond);

    // Long lines that do not fit the terminal's buffer: each leaves only as
    // the slow reader makes room.
    const std::string longLine(48 * 1024, 'S');
    std::string longBytes;
    for (int i = 0; i < 24; ++i)
        longBytes += longLine + "\r\n";
    const TSendText longText = TSendText::FromBytes(longBytes);
    TSendFlags longFlags;
    PrepareSend(longFlags, longText);
    AdvanceHost slowHost(port);
    SlowReader slowReader(master, longBytes.size());
    RunSend(port, longText, longFlags, slowHost, TSendTiming{});
    const std::vector<Clock::time_point> reads = slowReader.Join();
    if (slowHost.result != srDone) {
        std::fprintf(stderr, "the send of long lines failed: result %d\n", slowHost.result);
        return 1;
    }
    double lagSum = 0;
    double lagMax = 0;
    for (const Clock::time_point advance : slowHost.advances) {
        const auto last = std::upper_bound(reads.begin(), reads.end(), advance);
        if (last == reads.begin())
            continue;
        const double lag = Micro(advance - *std::prev(last));
        lagSum += lag;
        lagMax = std::max(lagMax, lag);
    }
    const double advanced = static_cast<double>(std::max<size_t>(slowHost.advances.size(), 1));
    std::printf("slow reader:  %zu lines of %zu bytes, result %d; line seen gone %.0f us after the last read "
                "(mean), %.0f us (max)\n",
                longText.Lines.size(), longLine.size() + 2, slowHost.result, lagSum / advanced, lagMax);
    close(slave);
    close(master);
    return 0;
}
