#pragma once
// A pseudo-terminal pair for sends: the sender opens the slave by its path,
// the test reads (or stops reading) the master side.

#include <chrono>
#include <string>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int SlaveFd() const { return slave_; }

    // Everything the master can read now, without waiting.
    std::string ReadAvailable();
    // Reads until `count` bytes came or `limit` passed, and no more.
    std::string ReadAtLeast(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The bytes the master could read now.
    size_t Pending() const;
    // Closes the pair's own slave side and reads until the master hangs up,
    // that is until every slave side is closed and all that was written has
    // been read, or `limit` passed.
    std::string ReadUntilHangUp(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The same as a slow reader: at most `chunk` bytes at a time, with a
    // pause before each read.
    std::string ReadSlowlyUntilHangUp(size_t chunk, std::chrono::microseconds pause,
                                      std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Closes the master side: writes to the slave fail from then on.
    void CloseMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};
