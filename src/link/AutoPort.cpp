/*
 * Presents one UnitPort that forwards each call to whichever of its two ports opened: the FTDI
 * port is tried first, the tty port only when that fails. While neither is open, every call fails
 * with false or -1, and close clears the choice so a later open tries both again.
 */
#include "AutoPort.h"

#include <thread>

namespace qv::link {

AutoPort::AutoPort() = default;

std::string AutoPort::name() const
{
    return active_ != nullptr ? active_->name() : std::string("measuring unit (auto)");
}

bool AutoPort::open(std::string_view description)
{
    // A second open while a port is active fails rather than switching ports.
    if (active_ != nullptr)
        return false;
    if (ftdi_.open(description))
        active_ = &ftdi_;
    else if (tty_.open(description))
        active_ = &tty_;
    return active_ != nullptr;
}

void AutoPort::close()
{
    if (active_ != nullptr)
        active_->close();
    active_ = nullptr;
}

bool AutoPort::setLine()
{
    return active_ != nullptr && active_->setLine();
}

bool AutoPort::purge()
{
    return active_ != nullptr && active_->purge();
}

bool AutoPort::setRts()
{
    return active_ != nullptr && active_->setRts();
}

bool AutoPort::setDtr()
{
    return active_ != nullptr && active_->setDtr();
}

WaitResult AutoPort::waitForData(std::chrono::milliseconds bound)
{
    if (active_ != nullptr)
        return active_->waitForData(bound);
    // With no port open, the wait still takes its full bound, so a caller polling in a loop does
    // not spin, and it reports Lost.
    std::this_thread::sleep_for(bound);
    return WaitResult::Lost;
}

int AutoPort::bytesWaiting()
{
    return active_ != nullptr ? active_->bytesWaiting() : -1;
}

int AutoPort::read(uint8_t* buffer, int count)
{
    return active_ != nullptr ? active_->read(buffer, count) : -1;
}

} // namespace qv::link
