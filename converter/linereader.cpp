/*
 * Serves lines from a 32 KiB buffer filled by read(). When a line and its LF lie whole in the
 * buffer within MaxKeptLength bytes, ReadLine hands out a view in place. Otherwise
 * ReadSpanningLine gathers the line in line_ across refills, keeping only its first MaxKeptLength
 * bytes. position_ and filled_ mark the unread part of the buffer, and Open resets them so a
 * reader can be reused.
 */
#include "linereader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Reads of a size that stays in the processor's nearest cache: the lines are
// parsed from there right after the copy, which costs less than the few
// system calls that larger reads would save.
constexpr std::size_t BufferSize = 32 * 1024;
}

THexLineReader::THexLineReader() : buffer_(new char[BufferSize])
{
    line_.reserve(MaxKeptLength);
}

THexLineReader::~THexLineReader()
{
    Close();
}

bool THexLineReader::Open(const std::string& name)
{
    Close();
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open leaves errno for Error(); a successful one clears any older value.
    error_ = fd_ < 0 ? errno : 0;
    position_ = filled_ = 0;
    failed_ = false;
    return fd_ >= 0;
}

void THexLineReader::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool THexLineReader::Refill()
{
    position_ = filled_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), BufferSize);
        if (n >= 0) {
            filled_ = static_cast<std::size_t>(n);
            // A read of zero bytes is the end of the file: it returns false without setting
            // failed_. Interrupted reads are retried.
            return n > 0;
        }
        if (errno != EINTR) {
            error_ = errno;
            failed_ = true;
            return false;
        }
    }
}

void THexLineReader::Keep(const char* bytes, std::size_t count)
{
    const std::size_t kept = std::min(count, MaxKeptLength - line_.size());
    line_.append(bytes, kept);
    const std::string_view dropped(bytes + kept, count - kept);
    // Dropped bytes that are only blanks, TABs and CRs do not mark the line as cut, so trailing
    // padding past 1024 bytes is harmless.
    if (dropped.find_first_not_of(" \t\r") != std::string_view::npos)
        lineCut_ = true;
}

// The CR of a CR LF may have been kept, or only counted when the line was cut.
void THexLineReader::DropLineEndCr()
{
    if (!lineCut_ && !line_.empty() && line_.back() == '\r')
        line_.pop_back();
}

bool THexLineReader::ReadLine()
{
    line_.clear();
    lineCut_ = false;
    bytesTaken_ = 0;
    view_ = {};
    if (fd_ < 0 || failed_)
        return false;
    const char* start = buffer_.get() + position_;
    const std::size_t available = filled_ - position_;
    const void* lineFeed = std::memchr(start, '\n', available);
    if (lineFeed == nullptr)
        return ReadSpanningLine();
    std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
    // An overlong line is gathered too, so that Keep can cut it and set lineCut_.
    if (length > MaxKeptLength)
        return ReadSpanningLine();
    position_ += length + 1;
    bytesTaken_ = length + 1;
    if (length > 0 && start[length - 1] == '\r')
        --length;
    view_ = std::string_view(start, length);
    return true;
}

bool THexLineReader::ReadSpanningLine()
{
    for (;;) {
        if (position_ == filled_ && !Refill()) {
            DropLineEndCr();
            view_ = line_;
            // At the end of the file a last line without LF still counts if it took any bytes; a
            // read error discards it.
            return bytesTaken_ > 0 && !failed_;
        }
        const char* start = buffer_.get() + position_;
        const std::size_t available = filled_ - position_;
        const void* lineFeed = std::memchr(start, '\n', available);
        const std::size_t length =
            lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start) : available;
        Keep(start, length);
        bytesTaken_ += length;
        position_ += length;
        if (lineFeed != nullptr) {
            ++position_;
            ++bytesTaken_;
            DropLineEndCr();
            view_ = line_;
            return true;
        }
    }
}
