/*
 * Opens a raw pseudo-terminal pair: the code under test opens the slave by its path, and the test
 * reads the non-blocking master. The pair keeps its own slave descriptor open, so the master
 * reports no hang-up until ReadUntilHangUp or ReadSlowlyUntilHangUp closes it. After that, a read
 * returns 0 or EIO once every slave side is closed and the buffer is drained.
 */
#include "ptypair.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <vector>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[256];
    termios raw{};
    // Raw mode turns off echo and line-end translation, so the master reads the bytes exactly as
    // the sender wrote them.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slavePath_ = name;
    // Non-blocking, so a read with nothing waiting returns -1 at once instead of holding up the
    // test.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    CloseMaster();
    if (slave_ >= 0)
        close(slave_);
}

std::string PtyPair::ReadAvailable()
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = master_ < 0 ? -1 : read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

std::string PtyPair::ReadAtLeast(size_t count, std::chrono::milliseconds limit)
{
    // Never more than `count`: what is not read stays in the terminal and
    // stalls the writer, as a test that stops reading wants.
    std::string bytes;
    char buffer[65536];
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{master_, POLLIN, 0};
        // The poll result is ignored: it only waits up to 10 ms so that the loop does not spin.
        poll(&waiting, 1, 10);
        const ssize_t n = master_ < 0 ? -1 : read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n > 0)
            bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

size_t PtyPair::Pending() const
{
    int n = 0;
    return master_ >= 0 && ioctl(master_, FIONREAD, &n) == 0 && n > 0 ? static_cast<size_t>(n) : 0;
}

std::string PtyPair::ReadUntilHangUp(std::chrono::milliseconds limit)
{
    return ReadSlowlyUntilHangUp(65536, std::chrono::microseconds::zero(), limit);
}

std::string PtyPair::ReadSlowlyUntilHangUp(size_t chunk, std::chrono::microseconds pause,
                                           std::chrono::milliseconds limit)
{
    if (slave_ >= 0)
        close(slave_);
    slave_ = -1;
    std::string bytes;
    std::vector<char> buffer(chunk);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (master_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        if (pause > std::chrono::microseconds::zero())
            std::this_thread::sleep_for(pause);
        const ssize_t n = read(master_, buffer.data(), buffer.size());
        if (n > 0) {
            bytes.append(buffer.data(), static_cast<size_t>(n));
            continue;
        }
        // 0 or EIO means every slave side is closed and nothing is left; any other error, such as
        // EAGAIN on an empty buffer, waits and reads again.
        if (n == 0 || errno == EIO)
            break;
        pollfd waiting{master_, POLLIN, 0};
        poll(&waiting, 1, 10);
    }
    return bytes;
}

void PtyPair::CloseMaster()
{
    if (master_ >= 0)
        close(master_);
    master_ = -1;
}
