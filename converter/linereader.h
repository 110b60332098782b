#pragma once
// Reads a text file line by line through a fixed buffer, so that memory does
// not grow with the file.  A line ends with LF; a CR just before it belongs to
// the line end too.  The last line may lack its line end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class THexLineReader {
public:
    // A longer line keeps only its first MaxKeptLength bytes; no record line
    // comes near it (":" and 520 digits at most).
    static constexpr std::size_t MaxKeptLength = 1024;

    THexLineReader();
    ~THexLineReader();
    THexLineReader(const THexLineReader&) = delete;
    THexLineReader& operator=(const THexLineReader&) = delete;

    bool Open(const std::string& name);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads the next line; false at the end of the file or on a read error.
    bool ReadLine();

    // The line without its line end (its first MaxKeptLength bytes); valid
    // until the next ReadLine.
    std::string_view Line() const { return view_; }
    // True when the line went on beyond what Line() holds with more than
    // blanks, TABs and CRs.
    bool LineCut() const { return lineCut_; }
    // The bytes the line took in the file, line end included.
    std::uint64_t BytesTaken() const { return bytesTaken_; }
    bool Failed() const { return failed_; }
    // The system's error number of a failed Open or read.
    int Error() const { return error_; }

private:
    bool Refill();
    bool ReadSpanningLine();
    void Keep(const char* bytes, std::size_t count);
    void DropLineEndCr();

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    // A line that lies whole in the buffer is seen in place; one that spans
    // a refill or runs too long is gathered in line_.
    std::string_view view_;
    std::string line_;
    bool lineCut_ = false;
    bool failed_ = false;
    int error_ = 0;
    std::uint64_t bytesTaken_ = 0;
};
