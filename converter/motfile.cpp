#include "motfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    // O_EXCL with fresh names: never write through a file or link planted
    // under the temporary name.  The mode is the usual one after the umask.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = TemporaryNameFor(targetName);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        temporary_.clear();
    return fd_ >= 0;
}

void TMotOutputFile::Write(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t room = buffer_.size() - used_;
        if (room == 0) {
            Flush();
            continue;
        }
        const std::size_t piece = std::min(room, text.size());
        std::memcpy(buffer_.data() + used_, text.data(), piece);
        used_ += piece;
        text.remove_prefix(piece);
    }
}

void TMotOutputFile::Flush()
{
    if (fd_ >= 0 && !failed_ && used_ > 0 && !WriteAll(fd_, buffer_.data(), used_))
        failed_ = true;
    used_ = 0;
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
    // No fsync: the rename already keeps a failed or unfinished conversion
    // from replacing the target, and waiting for the disk would cost more
    // than the whole conversion.
    Flush();
    if (!CloseFile())
        failed_ = true;
    if (!failed_ && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        failed_ = true;
    if (failed_) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void TMotOutputFile::Discard()
{
    if (fd_ >= 0)
        CloseFile();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    used_ = 0;
}
