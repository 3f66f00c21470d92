/*
 * Talks to the converter as a Linux serial device. `findUnitTtys` matches ttyUSB devices by the
 * USB product string read from sysfs, and `open` tries each match in sorted order unless a path
 * was named. A device is held with an exclusive lock and configured raw at 115200 8N1 with
 * non-blocking reads. `poll` bounds every wait, and FIONREAD gives the byte count; -1 from counts
 * and reads means the device is unusable.
 */
#include "TtyPort.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qv::link {

namespace fs = std::filesystem;

namespace {

// The USB device is a few levels above the tty in sysfs; its "product" file
// holds the string the converter reports.
std::string usbProductOf(const fs::path& ttyEntry)
{
    std::error_code error;
    // Resolving the symlink lets `parent_path` walk the real USB device tree.
    fs::path dir = fs::canonical(ttyEntry / "device", error);
    if (error)
        return {};
    // Climbs at most six levels and stops at the root; the first directory with a readable product
    // file decides, and only its first line is used.
    for (int level = 0; level < 6 && !dir.empty() && dir != dir.root_path(); ++level) {
        std::ifstream in(dir / "product");
        if (in) {
            std::string product;
            std::getline(in, product);
            return product;
        }
        dir = dir.parent_path();
    }
    return {};
}

} // namespace

std::vector<std::string> findUnitTtys(
    const fs::path& ttyClassDirectory, std::string_view description)
{
    std::vector<std::string> found;
    std::error_code error;
    // With the error_code overload, a missing directory yields an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator(ttyClassDirectory, error)) {
        const std::string name = entry.path().filename().string();
        // Keeps only names starting with "ttyUSB".
        if (name.rfind("ttyUSB", 0) != 0)
            continue;
        if (usbProductOf(entry.path()) == description)
            found.push_back("/dev/" + name);
    }
    // Ordered by string, so ttyUSB10 comes before ttyUSB2.
    std::sort(found.begin(), found.end());
    return found;
}

TtyPort::TtyPort(std::string devicePath, fs::path ttyClassDirectory)
    : namedPath_(std::move(devicePath))
    , ttyClassDirectory_(std::move(ttyClassDirectory))
{
}

TtyPort::~TtyPort()
{
    close();
}

std::string TtyPort::name() const
{
    if (!openedPath_.empty())
        return "serial device " + openedPath_;
    return namedPath_.empty() ? std::string("serial device") : "serial device " + namedPath_;
}

bool TtyPort::open(std::string_view description)
{
    // An open port is never reopened.
    if (fd_ >= 0)
        return false;
    // A named device skips the description match.
    if (!namedPath_.empty())
        return openDevice(namedPath_);
    for (const auto& path : findUnitTtys(ttyClassDirectory_, description))
        if (openDevice(path))
            return true;
    return false;
}

bool TtyPort::openDevice(const std::string& path)
{
    // O_NONBLOCK keeps open and read from blocking; O_NOCTTY keeps the tty from becoming the
    // controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // No sharing: a unit held by another program counts as absent.
    if (!isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    openedPath_ = path;
    return true;
}

void TtyPort::close()
{
    if (fd_ < 0)
        return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool TtyPort::setLine()
{
    termios tio {};
    if (fd_ < 0 || tcgetattr(fd_, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    // Clears size, parity, two stop bits and hardware flow control, then sets 8 bits, ignores
    // modem status lines and enables the receiver; VMIN and VTIME of 0 make read return at once
    // with whatever is there.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    return tcsetattr(fd_, TCSANOW, &tio) == 0;
}

bool TtyPort::purge()
{
    return fd_ >= 0 && tcflush(fd_, TCIOFLUSH) == 0;
}

bool TtyPort::setModemLine(int line)
{
    // TIOCMBIS raises only the given bits and leaves the other modem lines as they are.
    return fd_ >= 0 && ::ioctl(fd_, TIOCMBIS, &line) == 0;
}

bool TtyPort::setRts()
{
    return setModemLine(TIOCM_RTS);
}

bool TtyPort::setDtr()
{
    return setModemLine(TIOCM_DTR);
}

WaitResult TtyPort::waitForData(std::chrono::milliseconds bound)
{
    const auto start = std::chrono::steady_clock::now();
    if (fd_ >= 0) {
        pollfd p { fd_, POLLIN, 0 };
        const int ready = ::poll(&p, 1, static_cast<int>(bound.count()));
        const bool gone = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (ready > 0 && !gone && (p.revents & POLLIN) != 0)
            return WaitResult::DataWaiting;
        // A timeout or an interrupted poll counts as timed out; a hang-up, error or closed port
        // falls through to Lost.
        if (ready == 0 || (ready < 0 && errno == EINTR))
            return WaitResult::TimedOut;
    }
    // Hung up or unplugged: poll would return at once, so wait out the bound
    // rather than spin.
    std::this_thread::sleep_until(start + bound);
    return WaitResult::Lost;
}

int TtyPort::bytesWaiting()
{
    int waiting = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0)
        return -1;
    return waiting;
}

int TtyPort::read(uint8_t* buffer, int count)
{
    if (fd_ < 0)
        return -1;
    if (count <= 0)
        return 0;
    const ssize_t got = ::read(fd_, buffer, static_cast<std::size_t>(count));
    if (got < 0)
        return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return static_cast<int>(got);
}

} // namespace qv::link
