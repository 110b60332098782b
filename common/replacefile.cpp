#include "replacefile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// The target's name with the process and a serial number after it.  A name
// part that would grow past the longest one a folder takes is cut first, so
// that a long target name still gets its temporary file.
std::string TemporaryNameFor(const std::string& target)
{
    constexpr std::size_t LongestNamePart = 255;
    static std::atomic<unsigned> serial{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), serial++);
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t kept = LongestNamePart - std::strlen(suffix);
    if (target.size() - nameStart <= kept)
        return target + suffix;
    return target.substr(0, nameStart + kept) + suffix;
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

extern "C" void RemoveArmedTemporaryAndDie(int signal)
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
    action.sa_handler = RemoveArmedTemporaryAndDie;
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

int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    // O_EXCL with fresh names: never write through a file or link planted
    // under the temporary name.  The mode is the usual one after the umask.
    // The signal handlers are armed only once the file is there, so that
    // they never remove a name that another program made; the signals wait
    // from before the file is made until the handlers are armed, so that
    // none ends the program in between and leaves the file behind.
    sigset_t cleanup;
    sigset_t previousMask;
    sigemptyset(&cleanup);
    for (int signal : CleanupSignals)
        sigaddset(&cleanup, signal);
    ::pthread_sigmask(SIG_BLOCK, &cleanup, &previousMask);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryNameFor(target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    const int reason = errno;
    if (fd >= 0)
        ArmTemporaryRemoval(temporary);
    else
        temporary.clear();
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    errno = reason;
    return fd;
}

bool MoveTemporaryOver(const std::string& temporary, const std::string& target)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int reason = errno;
        RemoveTemporary(temporary);
        errno = reason;
        return false;
    }
    DisarmTemporaryRemoval();
    SyncFolder(target);
    return true;
}

void RemoveTemporary(const std::string& temporary)
{
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    DisarmTemporaryRemoval();
}
