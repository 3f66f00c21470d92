#pragma once

#include "UnitPort.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qv::link {

// The serial devices (under `ttyClassDirectory`, normally /sys/class/tty)
// whose USB device carries the product string `description`, as device
// paths under /dev, sorted by name.
std::vector<std::string> findUnitTtys(
    const std::filesystem::path& ttyClassDirectory, std::string_view description);

// The converter as the kernel's serial device (/dev/ttyUSB*): either the one
// whose USB product string is the unit's description, or a device the user
// names (any tty, a pseudo-terminal too). Raw 115200 8N1, waits with poll.
class TtyPort : public UnitPort {
public:
    // An empty `devicePath` means: find the device by its description.
    explicit TtyPort(
        std::string devicePath = {}, std::filesystem::path ttyClassDirectory = "/sys/class/tty");
    ~TtyPort() override;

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

    // The device in use, or the one last opened.
    const std::string& devicePath() const { return openedPath_; }

private:
    bool openDevice(const std::string& path);
    bool setModemLine(int line);

    std::string namedPath_;
    std::filesystem::path ttyClassDirectory_;
    std::string openedPath_;
    int fd_ = -1;
};

} // namespace qv::link
