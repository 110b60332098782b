#pragma once
// The serial port: a terminal device opened with the current settings,
// written without blocking so that the sender can wait with abort and
// time-out, and asked whether everything written has left.

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>

#include "portsettings.h"

// A port that cannot be opened; what() is the reason.
class ECommsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device a port name stands for: "COM1" ... "COM8" the key of that name
// in INI section "AUXDEV" when it is set, else /dev/ttyS0 ... /dev/ttyS7; a
// name that begins with "/" as it stands.  Any other name throws.
std::string DevicePathOf(const std::string& commName);

class TComm {
public:
    TComm() = default;
    ~TComm();
    TComm(const TComm&) = delete;
    TComm& operator=(const TComm&) = delete;

    TPortSettings Settings;

    // Opens the device of Settings.CommName, locks it for this sender alone
    // and sets the line; the transmit queue starts empty.  Throws
    // ECommsError.
    void Open();
    bool IsOpen() const { return fd_.load() >= 0; }

    // Queues the bytes and hands the driver as many as it takes now.
    // Nothing happens for no bytes or a closed port.
    void Write(const char* bytes, size_t length);
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }

    // Hands the driver what it still holds; true when the driver took every
    // byte and its output queue (and the UART, where the driver tells) is
    // empty.
    bool SendDataEmpty();
    // The time the bytes not yet sent (those still held here and those in
    // the driver's output queue) need at the line's speed; one character's
    // time when none is counted but the port is not yet empty (the last
    // character in the UART).
    std::chrono::nanoseconds TimeToDrain();
    // Waits at most `limit` while the port drains: while bytes are still
    // held here, until the driver has room for more (at most 100 ms);
    // otherwise for the time the driver's queue needs at the line's speed.
    void WaitWhileDraining(std::chrono::nanoseconds limit);
    // The reason why the last write failed for good, or empty; a terminal
    // whose other side has gone says so.
    const std::string& WriteError() const { return writeError_; }

    // Drops the bytes not yet sent, in the queue and in the driver, so that
    // closing does not wait for a line that cannot go out.
    void DiscardOutput();
    void Close();

private:
    bool PushPending();

    std::atomic<int> fd_{-1};
    std::string pending_;
    size_t pendingSent_ = 0;
    std::string writeError_;
    // Whether the driver tells the UART's state (TIOCSERGETLSR): a
    // pseudo-terminal never does, so it is asked until it first refuses,
    // once per send there.
    bool lineStatusKnown_ = true;
};
