#pragma once
// The ".mot" output, written whole or not at all: the text goes to a
// temporary file beside the target, which is renamed over the target only when
// the conversion is complete.  Until then an earlier target stays untouched;
// an unfinished temporary file is removed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TMotOutputFile {
public:
    // Large writes: the output goes out in a few system calls.
    static constexpr std::size_t BufferSize = 1024 * 1024;

    TMotOutputFile() : buffer_(BufferSize) {}
    ~TMotOutputFile();
    TMotOutputFile(const TMotOutputFile&) = delete;
    TMotOutputFile& operator=(const TMotOutputFile&) = delete;

    // Creates the temporary file; false when it cannot be created.
    bool Create(const std::string& targetName);
    // Buffered; a failed write is remembered and reported by Failed and Commit.
    void Write(std::string_view text);
    // Room for at most `size` bytes (up to BufferSize) at the end of the buffer,
    // to be written in place and then kept with Advance.
    char* Claim(std::size_t size)
    {
        if (buffer_.size() - used_ < size)
            Flush();
        return buffer_.data() + used_;
    }
    void Advance(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    bool Failed() const { return failed_; }
    // Writes out the rest, closes the file and renames it over the target.
    bool Commit();
    // Removes the temporary file.
    void Discard();

private:
    void Flush();
    bool CloseFile();

    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    // A fixed buffer, written out whenever a claim does not fit.
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};
