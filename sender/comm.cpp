#include "comm.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "inifile.h"
#include "lastfolder.h"
#include "linesettings.h"

namespace {

// A terminal whose other side has gone (a pseudo-terminal's reader closed
// it, the line hung up) refuses writes with EIO.
const char* const ClosedByOtherSide = "ポートは相手側で閉じられました";

std::string SystemReason(const std::string& path)
{
    return path + ": " + std::strerror(errno);
}

// A pseudo-terminal has no modem lines; it refuses their calls with ENOTTY.
bool ModemCallFailed(int result)
{
    return result != 0 && errno != ENOTTY;
}

void RaiseDtr(int fd, const std::string& path)
{
    int bits = TIOCM_DTR;
    if (ModemCallFailed(ioctl(fd, TIOCMBIS, &bits)))
        throw ECommsError(SystemReason(path));
}

// Pseudo-terminal slaves (majors 136 to 143) carry bytes as they are: the
// kernel keeps them at 8 bits without parity, and the C library reports that
// as EINVAL although everything else of the line was set.
bool IsPseudoTerminal(int fd)
{
    struct stat info{};
    return fstat(fd, &info) == 0 && major(info.st_rdev) >= 136 && major(info.st_rdev) <= 143;
}

void SetLine(int fd, const TPortSettings& settings, const std::string& path)
{
    std::optional<speed_t> speed = BaudConstant(settings.BaudRate);
    if (!speed)
        throw ECommsError("通信速度 " + std::to_string(settings.BaudRate) + " は使えません");
    termios line{};
    if (tcgetattr(fd, &line) != 0)
        throw ECommsError(SystemReason(path));
    line = MakeLineSettings(settings, line);
    cfsetospeed(&line, *speed);
    cfsetispeed(&line, *speed);
    if (tcsetattr(fd, TCSANOW, &line) != 0 && !(errno == EINVAL && IsPseudoTerminal(fd)))
        throw ECommsError(SystemReason(path));
}

std::string BusyReason(const std::string& path)
{
    return path + ": 他のプログラムが使用中です";
}

std::string NotTerminalReason(const std::string& path)
{
    return path + ": 端末装置ではありません";
}

// Exclusive use: a lock on the device, which a second sender (or another
// program that locks its port, as terminal programs do) cannot take.  The
// lock belongs to the open file, so it goes with the process however that
// ends: a killed sender leaves nothing behind that keeps others out.
void TakeExclusively(int fd, const std::string& path)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno == EWOULDBLOCK)
        throw ECommsError(BusyReason(path));
    throw ECommsError(SystemReason(path));
}

}  // namespace

std::string DevicePathOf(const std::string& commName)
{
    if (commName.empty())
        throw ECommsError("ポート名がありません");
    if (commName.front() == '/')
        return commName;
    for (int n = 1; n <= 8; ++n) {
        if (commName != "COM" + std::to_string(n))
            continue;
        std::string device = IniReadString(IniFileName(), "AUXDEV", commName);
        return device.empty() ? "/dev/ttyS" + std::to_string(n - 1) : device;
    }
    throw ECommsError("ポート名 " + commName + " は使えません");
}

TComm::~TComm()
{
    DiscardOutput();
    Close();
}

void TComm::Open()
{
    if (IsOpen())
        throw ECommsError(Settings.CommName + ": ポートは既に開いています");
    const std::string path = DevicePathOf(Settings.CommName);

    struct stat info{};
    if (stat(path.c_str(), &info) != 0)
        throw ECommsError(SystemReason(path));
    if (!S_ISCHR(info.st_mode))
        throw ECommsError(NotTerminalReason(path));

    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ECommsError(errno == EBUSY ? BusyReason(path) : SystemReason(path));
    try {
        if (!isatty(fd))
            throw ECommsError(NotTerminalReason(path));
        TakeExclusively(fd, path);
        SetLine(fd, Settings, path);
        RaiseDtr(fd, path);
        tcflush(fd, TCIOFLUSH);
    } catch (const ECommsError&) {
        close(fd);
        throw;
    }
    pending_.clear();
    pendingSent_ = 0;
    writeError_.clear();
    lineStatusKnown_ = true;
    fd_ = fd;
}

void TComm::Write(const char* bytes, size_t length)
{
    if (length == 0 || !IsOpen())
        return;
    if (pendingSent_ == pending_.size()) {
        pending_.clear();
        pendingSent_ = 0;
    }
    pending_.append(bytes, length);
    PushPending();
}

bool TComm::PushPending()
{
    const int fd = fd_.load();
    while (pendingSent_ < pending_.size()) {
        ssize_t n = write(fd, pending_.data() + pendingSent_, pending_.size() - pendingSent_);
        if (n > 0) {
            pendingSent_ += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && writeError_.empty())
            writeError_ = errno == EIO ? ClosedByOtherSide : std::strerror(errno);
        return false;
    }
    return true;
}

bool TComm::SendDataEmpty()
{
    if (!IsOpen() || !PushPending())
        return false;
    const int fd = fd_.load();
    int queued = 0;
    if (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0)
        return false;
    if (!lineStatusKnown_)
        return true;
    unsigned int lineStatus = 0;
    if (ioctl(fd, TIOCSERGETLSR, &lineStatus) != 0) {
        lineStatusKnown_ = false;
        return true;
    }
    return (lineStatus & TIOCSER_TEMT) != 0;
}

std::chrono::nanoseconds TComm::TimeToDrain()
{
    long long bytes = static_cast<long long>(pending_.size() - pendingSent_);
    int queued = 0;
    if (IsOpen() && ioctl(fd_.load(), TIOCOUTQ, &queued) == 0 && queued > 0)
        bytes += queued;
    return CharacterTime(Settings) * std::max(bytes, 1LL);
}

void TComm::WaitWhileDraining(std::chrono::nanoseconds limit)
{
    if (!IsOpen())
        return;
    // While bytes are held here the driver is full: it holds far more of the
    // line's time than this, so the line stays busy while the worker sleeps.
    // The bound is there because a pseudo-terminal reports room late (only
    // once its reader has drained much of its buffer), or not at all.
    constexpr std::chrono::nanoseconds LongestWaitForRoom = std::chrono::milliseconds(100);
    const bool held = pendingSent_ < pending_.size();
    const std::chrono::nanoseconds wait = std::min(limit, held ? LongestWaitForRoom : TimeToDrain());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    const timespec time{static_cast<time_t>(seconds.count()), static_cast<long>((wait - seconds).count())};
    if (held) {
        pollfd room{fd_.load(), POLLOUT, 0};
        ppoll(&room, 1, &time, nullptr);
        return;
    }
    nanosleep(&time, nullptr);
}

void TComm::DiscardOutput()
{
    pending_.clear();
    pendingSent_ = 0;
    if (IsOpen())
        tcflush(fd_.load(), TCOFLUSH);
}

void TComm::Close()
{
    const int fd = fd_.exchange(-1);
    if (fd >= 0)
        close(fd);
}
