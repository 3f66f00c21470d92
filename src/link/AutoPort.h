#pragma once

#include "FtdiPort.h"
#include "TtyPort.h"
#include "UnitPort.h"

namespace qv::link {

// The unit wherever it is: the USB converter through libftdi first, then a
// serial device with the unit's description. Never the simulator.
class AutoPort : public UnitPort {
public:
    AutoPort();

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
    FtdiPort ftdi_;
    TtyPort tty_;
    UnitPort* active_ = nullptr;
};

} // namespace qv::link
