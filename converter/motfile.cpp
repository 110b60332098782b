#include "motfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string TemporaryNameFor(const std::string& target)
{
    static std::atomic<unsigned> serial{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), serial++);
    return target + suffix;
}

bool WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder of a path, "." for a bare name.
std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entries reach the disk: the rename then outlives a power
// loss.  Where the file system cannot sync a folder the rename still stands;
// only its durability is left to the system.
void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// ------------------------------------------- removal of the temporary file
// While a temporary file is being written, the signals that end the program
// remove it first: the handler only unlinks a name kept in a fixed buffer
// (async-signal-safe) and then lets the signal end the program as it would
// have.  Only signals left at their default action are taken: one the
// program ignores (SIGHUP under nohup, SIGXFSZ where a failed write is
// wanted) stays ignored, and one it handles itself keeps its handler.

constexpr int CleanupSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGXFSZ};
constexpr std::size_t LongestTemporaryName = 4096;

char armedTemporary[LongestTemporaryName];
volatile std::sig_atomic_t temporaryArmed = 0;
struct sigaction previousActions[std::size(CleanupSignals)];
bool handlersInstalled[std::size(CleanupSignals)];

extern "C" void RemoveTemporaryAndDie(int signal)
{
    const int savedErrno = errno;
    if (temporaryArmed != 0)
        ::unlink(armedTemporary);
    // SA_RESETHAND has restored the default action: the raised signal ends
    // the program as soon as this handler returns.
    ::raise(signal);
    errno = savedErrno;
}

void ArmTemporaryRemoval(const std::string& temporary)
{
    if (temporary.size() >= LongestTemporaryName)
        return;
    std::memcpy(armedTemporary, temporary.c_str(), temporary.size() + 1);
    temporaryArmed = 1;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndDie;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(CleanupSignals); ++i) {
        handlersInstalled[i] = false;
        struct sigaction previous {};
        if (::sigaction(CleanupSignals[i], nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL ||
            (previous.sa_flags & SA_SIGINFO) != 0)
            continue;
        handlersInstalled[i] = ::sigaction(CleanupSignals[i], &action, &previousActions[i]) == 0;
    }
}

void DisarmTemporaryRemoval()
{
    for (std::size_t i = 0; i < std::size(CleanupSignals); ++i) {
        if (handlersInstalled[i])
            ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
        handlersInstalled[i] = false;
    }
    temporaryArmed = 0;
}

}  // namespace

TMotOutputFile::~TMotOutputFile()
{
    Discard();
}

bool TMotOutputFile::Create(const std::string& targetName)
{
    Discard();
    target_ = targetName;
    failed_ = false;
    used_ = 0;
    written_ = 0;
    started_ = 0;
    earlyWriteback_ = true;
    error_ = 0;
    struct stat status {};
    if (::lstat(targetName.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error_ = EISDIR;
        return false;
    }
    // O_EXCL with fresh names: never write through a file or link planted
    // under the temporary name.  The mode is the usual one after the umask.
    // The signal handlers are armed only once the file is there, so that
    // they never remove a name that another program made.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = TemporaryNameFor(targetName);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        error_ = errno;
        temporary_.clear();
        return false;
    }
    ArmTemporaryRemoval(temporary_);
    return true;
}

void TMotOutputFile::Write(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t room = BufferSize - used_;
        if (room == 0) {
            Flush();
            continue;
        }
        const std::size_t piece = std::min(room, text.size());
        std::memcpy(buffer_.get() + used_, text.data(), piece);
        used_ += piece;
        text.remove_prefix(piece);
    }
}

void TMotOutputFile::Flush()
{
    if (fd_ >= 0 && !failed_ && used_ > 0) {
        if (WriteAll(fd_, buffer_.get(), used_))
            StartWriteback(used_);
        else
            Fail();
    }
    used_ = 0;
}

// Starts the disk writes of the bytes written since the last start, once they
// make up a step, without waiting for them:
// the disk then works while the next buffer is converted, where it would
// otherwise get the whole file at the final sync.  Only a start is asked for,
// no wait: that leaves a failed disk write to be reported by the final sync,
// which fails the conversion.  A system that cannot do this only loses the
// overlap.
void TMotOutputFile::StartWriteback(std::size_t count)
{
    written_ += count;
    if (written_ - started_ < WritebackStep)
        return;
#if defined(SYNC_FILE_RANGE_WRITE)
    if (earlyWriteback_ && ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                                             SYNC_FILE_RANGE_WRITE) != 0)
        earlyWriteback_ = false;
#endif
    started_ = written_;
}

// Keeps the first failure's error number: the later steps only fail after it.
void TMotOutputFile::Fail()
{
    if (!failed_)
        error_ = errno;
    failed_ = true;
}

bool TMotOutputFile::CloseFile()
{
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

bool TMotOutputFile::Commit()
{
    if (fd_ < 0)
        return false;
    // The data reaches the disk before the rename makes it the target: after
    // a power loss the target is then the old file or the whole new one.
    Flush();
    if (!failed_ && ::fsync(fd_) != 0)
        Fail();
    if (!CloseFile())
        Fail();
    if (!failed_ && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail();
    if (failed_) {
        Discard();
        return false;
    }
    DisarmTemporaryRemoval();
    temporary_.clear();
    SyncFolder(target_);
    return true;
}

void TMotOutputFile::Discard()
{
    if (fd_ >= 0)
        CloseFile();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    DisarmTemporaryRemoval();
    temporary_.clear();
    used_ = 0;
}
