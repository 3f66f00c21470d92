#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::link {

// The description stored in the measuring unit's USB converter.
inline constexpr std::string_view kUnitDescription = "Xurel quorvalenta";

// The unit's line: 115200 baud, 8 data bits, no parity, 1 stop bit.
inline constexpr int kUnitBaudRate = 115200;

enum class WaitResult {
    DataWaiting, // bytes can be read
    TimedOut, // nothing arrived within the bound
    Lost, // the unit is gone (unplugged, hung up); the bound was still waited out
};

// One way of reaching the measuring unit. Opening, line setting and closing
// happen on the user-interface thread while no reader runs; waiting and
// reading happen on the reader thread only.
class UnitPort {
public:
    virtual ~UnitPort() = default;

    // What the operator is told about the unit in use.
    virtual std::string name() const = 0;

    // Opens the converter whose description is `description`, exclusively.
    // False when none is present, it is in use, or it refuses to open.
    virtual bool open(std::string_view description) = 0;
    virtual void close() = 0;

    // Line settings and modem lines; the link ignores their results, as a
    // unit that was opened is expected to stream regardless.
    virtual bool setLine() = 0; // kUnitBaudRate, 8N1, raw
    virtual bool purge() = 0; // drops what is queued in both directions
    virtual bool setRts() = 0;
    virtual bool setDtr() = 0;

    // Waits until received bytes are waiting, for at most `bound`.
    virtual WaitResult waitForData(std::chrono::milliseconds bound) = 0;
    // Bytes waiting in the receive queue, or -1 when that cannot be known.
    virtual int bytesWaiting() = 0;
    // Reads at most `count` bytes without waiting; the number read, or -1.
    virtual int read(uint8_t* buffer, int count) = 0;
};

} // namespace qv::link
