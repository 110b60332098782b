#include "motfile.h"

#include "replacefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    written_ = 0;
    started_ = 0;
    earlyWriteback_ = true;
    error_ = 0;
    struct stat status {};
    if (::lstat(targetName.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error_ = EISDIR;
        return false;
    }
    fd_ = CreateTemporaryBeside(targetName, temporary_);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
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
    if (!failed_ && !MoveTemporaryOver(temporary_, target_))
        Fail();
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
    RemoveTemporary(temporary_);
    temporary_.clear();
    used_ = 0;
}
