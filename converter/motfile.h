#pragma once
// The ".mot" output, written whole or not at all: the text goes to a
// temporary file beside the target, which is renamed over the target only when
// the conversion is complete.  Until then an earlier target stays untouched;
// an unfinished temporary file is removed.

#include <string>
#include <string_view>

class TMotOutputFile {
public:
    TMotOutputFile() = default;
    ~TMotOutputFile();
    TMotOutputFile(const TMotOutputFile&) = delete;
    TMotOutputFile& operator=(const TMotOutputFile&) = delete;

    // Creates the temporary file; false when it cannot be created.
    bool Create(const std::string& targetName);
    // Buffered; a failed write is remembered and reported by Failed and Commit.
    void Write(std::string_view text);
    bool Failed() const { return failed_; }
    // Writes out the rest, puts it on the disk and renames it over the target.
    bool Commit();
    // Removes the temporary file.
    void Discard();

private:
    void Flush();
    bool CloseFile();

    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    std::string pending_;
    bool failed_ = false;
};
