#pragma once
// The ".mot" output, written whole or not at all: the text goes to a
// temporary file beside the target, which is synced to disk and then renamed
// over the target only when the conversion is complete.  Each MiB written
// is sent on to the disk at once, while the conversion goes on, so that the
// final sync has little left to wait for.  Until then an
// earlier target stays untouched; an unfinished temporary file is removed,
// also when the program is killed by SIGTERM, SIGINT, SIGHUP or SIGXFSZ
// while it writes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TMotOutputFile {
public:
    // Writes of a size that stays in the processor's cache: the system's copy
    // of each buffer into the file reads it from there, where a larger buffer
    // would be read back from memory.  The buffer is left uninitialised: a
    // small output never touches most of its pages.
    static constexpr std::size_t BufferSize = 256 * 1024;
    // The disk writes are started for a few buffers at a time.
    static constexpr std::uint64_t WritebackStep = 1024 * 1024;

    TMotOutputFile() : buffer_(new char[BufferSize]) {}
    ~TMotOutputFile();
    TMotOutputFile(const TMotOutputFile&) = delete;
    TMotOutputFile& operator=(const TMotOutputFile&) = delete;

    // Creates the temporary file; false when it cannot be created, or when a
    // folder stands under the target's name (the rename over it would fail
    // only once the whole file had been written).
    bool Create(const std::string& targetName);
    // Buffered; a failed write is remembered and reported by Failed and Commit.
    void Write(std::string_view text);
    // Room for at most `size` bytes (up to BufferSize) at the end of the buffer,
    // to be written in place and then kept with Advance.
    char* Claim(std::size_t size)
    {
        if (BufferSize - used_ < size)
            Flush();
        return buffer_.get() + used_;
    }
    void Advance(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
    bool Failed() const { return failed_; }
    // The system's error number of the failure, after Create, Failed or
    // Commit told of one.
    int Error() const { return error_; }
    // Writes out the rest, syncs and closes the file, renames it over the
    // target and syncs the folder.
    bool Commit();
    // Removes the temporary file.
    void Discard();

private:
    void Flush();
    void StartWriteback(std::size_t count);
    bool CloseFile();
    void Fail();

    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    // A fixed buffer, written out whenever a claim does not fit.
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    // Where the buffer's bytes go in the file: all before it has been written.
    std::uint64_t written_ = 0;
    // Where the disk writes not yet started begin.
    std::uint64_t started_ = 0;
    // Cleared where the system cannot start a writeback early.
    bool earlyWriteback_ = true;
    bool failed_ = false;
    int error_ = 0;
};
