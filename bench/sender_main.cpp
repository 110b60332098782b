// Sends S-record texts over pseudo-terminals and prints what the send loop
// costs.
//
// Fast reader: a generated 1 MiB text, once with bare writes (write, then
// spin until the port reports the queue empty) and once through the send
// loop, in turn, pair after pair.  The difference per line, pair by pair, is
// the time a line costs beyond its write; its median is printed, or that it
// is below the noise when the pairs do not tell it from zero.
//
// Paced reader: the other side reads at 38400 baud (3840 bytes a second of
// 8N1 characters), as a board on a real line would, and the terminal's
// buffer is full from the start, so that every line waits until the line has
// made room for it.  Printed: the CPU time the send loop spends on a line
// (goal: at most 0.1 ms), the lines per second beside the line's own rate,
// and how long the reader found nothing to read (the line left idle).
//
// Abort and time-out: how soon a send ends after an abort that comes while
// the worker waits on a line (the line goes out whole first, so the reader's
// pace and the terminal's bursts of room set it), and after a line's
// time-out when nobody reads (the deadline itself).
//
// Slow reader: long lines that do not fit the terminal's buffer, read in
// small pieces, show how late the loop sees a line gone: from the read that
// made room for a line's last bytes to the line's advance.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median distance of the values from their median: how widely the
// pairs scatter.
double MedianDeviation(const std::vector<double>& values)
{
    const double middle = Median(values);
    std::vector<double> distances;
    for (double value : values)
        distances.push_back(std::fabs(value - middle));
    return Median(distances);
}

// The CPU time the calling thread has used.
double ThreadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the master side at a fixed rate in bytes a second, as a line of
// that speed would take them, and adds up how long it found nothing to read
// while the rate allowed a byte: the time the line stood idle.
class PacedReader {
public:
    PacedReader(int master, double bytesPerSecond)
        : thread_([this, master, bytesPerSecond] {
              char buffer[4096];
              const auto start = Clock::now();
              double received = 0;
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const double allowed = Seconds(Clock::now() - start) * bytesPerSecond - received;
                  if (allowed < 1)
                      continue;
                  const auto wanted = static_cast<size_t>(std::min<double>(allowed, sizeof buffer));
                  const ssize_t n = read(master, buffer, wanted);
                  if (n > 0)
                      received += static_cast<double>(n);
                  if (n < static_cast<ssize_t>(wanted) && counting_)
                      idle_ += std::chrono::milliseconds(1);
              }
          })
    {
    }
    // From now on an empty read counts as idle line time.
    void StartCounting() { counting_ = true; }
    void StopCounting() { counting_ = false; }
    Clock::duration Join()
    {
        stop_ = true;
        thread_.join();
        return idle_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> counting_{false};
    Clock::duration idle_{};
    std::thread thread_;
};

// Fills the terminal's buffer through the slave side until it takes no more.
void FillTerminal(int slave)
{
    const int flags = fcntl(slave, F_GETFL);
    fcntl(slave, F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, 'F');
    while (write(slave, filler.data(), filler.size()) > 0) {
    }
    fcntl(slave, F_SETFL, flags);
}

// Times the send from the first line shown to the last advance; fills the
// terminal's buffer once the port is open (opening empties it).
class PacedHost : public TOwnPortHost {
public:
    PacedHost(TComm& port, PacedReader& reader, int slave) : TOwnPortHost(port), reader_(reader), slave_(slave) {}
    std::string OpenPort() override
    {
        const std::string failure = TOwnPortHost::OpenPort();
        FillTerminal(slave_);
        return failure;
    }
    void ShowLine(int lineNumber, const std::string&) override
    {
        if (lineNumber == 1) {
            first = Clock::now();
            reader_.StartCounting();
        }
    }
    void Advance(int) override { advances.push_back(Clock::now()); }
    void ShowResult(TSendResult shown, const std::string&) override { result = shown; }

    Clock::time_point first;
    std::vector<Clock::time_point> advances;
    TSendResult result = srUnknown;

private:
    PacedReader& reader_;
    int slave_;
};

// The send loop against a reader at 38400 baud; false when the send failed.
bool PacedSend()
{
    constexpr double Baud = 38400;
    constexpr double BytesPerSecond = Baud / 10;   // 8N1: ten bits a character
    constexpr double SendSeconds = 6;
    const std::string record = SRecordText(1).substr(0, SRecordText(1).find("\r\n"));
    const std::size_t lineBytes = record.size() + 2;
    const auto lineCount = static_cast<std::size_t>(SendSeconds * BytesPerSecond / static_cast<double>(lineBytes));
    std::string bytes;
    for (std::size_t i = 0; i < lineCount; ++i)
        bytes += record + "\r\n";
    const TSendText text = TSendText::FromBytes(bytes);

    int master, slave;
    char name[256];
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return false;
    }
    TComm port;
    port.Settings = {name, static_cast<int>(Baud), TByteSize::bs8, TParity::paNone, TStopBits::sb1};
    TSendFlags flags;
    PrepareSend(flags, text);
    PacedReader reader(master, BytesPerSecond);
    PacedHost host(port, reader, slave);
    const double cpuBefore = ThreadCpuSeconds();
    RunSend(port, text, flags, host, TSendTiming{});
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    reader.StopCounting();
    const Clock::duration idle = reader.Join();
    close(slave);
    close(master);
    if (host.result != srDone) {
        std::fprintf(stderr, "the paced send failed: result %d\n", host.result);
        return false;
    }
    const double lines = static_cast<double>(text.Lines.size());
    const double perLineMs = cpu * 1000 / lines;
    // The rate over the last two thirds of the lines: the first ones fill
    // the room the terminal's buffer still had when the send began.
    const std::size_t from = host.advances.size() / 3;
    const double steady = Seconds(host.advances.back() - host.advances[from]);
    std::printf("paced reader: %.0f lines of %zu bytes at 38400 baud; send loop CPU %.3f ms per line (goal 0.1: %s)\n",
                lines, lineBytes, perLineMs, perLineMs <= 0.1 ? "met" : "MISSED");
    std::printf("              %.1f lines/s (the last two thirds), the line's own rate %.1f lines/s; line idle %.0f ms "
                "of %.2f s\n",
                static_cast<double>(host.advances.size() - 1 - from) / steady,
                BytesPerSecond / static_cast<double>(lineBytes), std::chrono::duration<double, std::milli>(idle).count(),
                Seconds(host.advances.back() - host.first));
    return true;
}

// Notes the advances; fills the terminal's buffer once the port is open.
class FillingHost : public AdvanceHost {
public:
    FillingHost(TComm& port, int slave) : AdvanceHost(port), slave_(slave) {}
    std::string OpenPort() override
    {
        const std::string failure = AdvanceHost::OpenPort();
        FillTerminal(slave_);
        return failure;
    }

private:
    int slave_;
};

// How soon a send ends after an abort (the reader at 38400 baud, the
// terminal full: the line being written goes out first) and after its
// time-out (nobody reads).  False when a send ended otherwise.
bool AbortAndTimeOut()
{
    constexpr double BytesPerSecond = 38400.0 / 10;
    const std::string record = SRecordText(1).substr(0, SRecordText(1).find("\r\n"));
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += record + "\r\n";
    const TSendText text = TSendText::FromBytes(bytes);

    int master, slave;
    char name[256];
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return false;
    }
    TComm port;
    port.Settings = {name, 38400, TByteSize::bs8, TParity::paNone, TStopBits::sb1};
    std::vector<double> abortMs;
    for (int round = 0; round < 5; ++round) {
        TSendFlags flags;
        PrepareSend(flags, text);
        PacedReader reader(master, BytesPerSecond);
        PacedHost host(port, reader, slave);
        // The abort comes while the worker waits on a line, as a user's would.
        Clock::time_point abortAt;
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500 + 37 * round));
            abortAt = Clock::now();
            flags.AbortRequested = true;
        });
        RunSend(port, text, flags, host, TSendTiming{});
        const auto end = Clock::now();
        user.join();
        abortMs.push_back(std::chrono::duration<double, std::milli>(end - abortAt).count());
        reader.Join();
        if (host.result != srAborted) {
            std::fprintf(stderr, "the aborted send ended with result %d\n", host.result);
            return false;
        }
        tcflush(master, TCIFLUSH);
    }

    // Nobody reads: the terminal fills, and the line that finds it full
    // times out.
    TSendTiming timing;
    timing.WaitBudget = std::chrono::milliseconds(500);
    std::vector<double> lateMs;
    for (int round = 0; round < 5; ++round) {
        TSendFlags flags;
        PrepareSend(flags, text);
        FillingHost host(port, slave);
        RunSend(port, text, flags, host, timing);
        const auto end = Clock::now();
        if (host.result != srTimeout) {
            std::fprintf(stderr, "the stalled send ended with result %d\n", host.result);
            return false;
        }
        const auto waitStart = host.advances.empty() ? end : host.advances.back();
        lateMs.push_back(std::chrono::duration<double, std::milli>(end - waitStart).count() - 500);
        tcflush(master, TCIFLUSH);
    }
    close(slave);
    close(master);
    std::printf("abort:        the send ended %.1f ms after the abort (median of 5, max %.1f; the line being written "
                "goes out first, to a reader at 38400 baud)\n",
                Median(abortMs), *std::max_element(abortMs.begin(), abortMs.end()));
    std::printf("time-out:     the send ended %.1f ms after the line's 500 ms were up (median of 5)\n", Median(lateMs));
    return true;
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

    // The bare writes and the send loop take turns; the difference per line
    // is taken pair by pair, so that a change of the machine's load touches
    // both sides of a pair alike.
    constexpr int Pairs = 9;
    std::vector<double> bareUs, loopUs, beyondUs;
    Clock::duration total = Clock::duration::max();
    for (int pair = 0; pair < Pairs; ++pair) {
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
        const Clock::duration elapsed = Clock::now() - start;
        const size_t received = sendReader.Join();
        if (host.result != srDone || received != bytes.size()) {
            std::fprintf(stderr, "the send failed: result %d, %zu of %zu bytes received\n", host.result, received,
                         bytes.size());
            return 1;
        }
        total = std::min(total, elapsed);
        bareUs.push_back(Micro(bare) / lines);
        loopUs.push_back(Micro(host.lineTime) / lines);
        beyondUs.push_back(loopUs.back() - bareUs.back());
    }

    std::printf("fast reader: %zu bytes, %.0f lines of S3 records; medians of %d pairs\n", bytes.size(), lines, Pairs);
    std::printf("bare writes:  %9.0f lines/s  %8.1f us per line\n", 1e6 / Median(bareUs), Median(bareUs));
    std::printf("send loop:    %9.0f lines/s  %8.1f us per line (fastest whole send %.3f s, open pause and close "
                "included)\n",
                1e6 / Median(loopUs), Median(loopUs), Seconds(total));
    const double beyond = Median(beyondUs);
    const double scatter = MedianDeviation(beyondUs);
    if (beyond > scatter)
        std::printf("beyond the write itself: %.1f us per line (median of the pairs' differences, scatter %.1f us)\n",
                    beyond, scatter);
    else
        std::printf("beyond the write itself: below the noise (median of the pairs' differences %.1f us, scatter "
                    "%.1f us)\n",
                    beyond, scatter);

    if (!PacedSend() || !AbortAndTimeOut())
        return 1;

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
