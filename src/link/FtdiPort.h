#pragma once

#include "UnitPort.h"

#include <array>
#include <cstddef>

struct ftdi_context;

namespace qv::link {

// The converter reached through libftdi: among the FTDI vendor's devices it
// opens the one whose USB description is the unit's, as the vendor's own
// driver does. libftdi has no receive event, so a wait reads what the chip
// sends into a local queue; the chip answers within its latency timer even
// when it has nothing, which bounds every wait.
class FtdiPort : public UnitPort {
public:
    // A short latency timer: a calibration step needs its 40 samples within
    // the first 50 ms tick, which a 10 ms wait for the last ones can miss.
    static constexpr unsigned char kLatencyMs = 5;

    FtdiPort();
    ~FtdiPort() override;

    std::string name() const override;
    bool open(std::string_view description) override;
    void close() override;
    bool setLine() override;
    bool purge() override;
    bool setRts() override;
    bool setDtr() override;
    WaitResult waitForData(std::chrono::milliseconds bound) override;
    int bytesWaiting() override;
    int read(uint8_t* buffer, int count) override;

private:
    bool fill();

    ftdi_context* context_ = nullptr;
    bool failed_ = false;
    std::array<uint8_t, 4096> queue_ {};
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
};

} // namespace qv::link
