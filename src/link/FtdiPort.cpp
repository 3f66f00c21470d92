/*
 * Talks to the unit through libftdi and keeps its own byte queue between head_ (the next byte to
 * hand out) and tail_ (the end of received bytes). fill reads the device into the queue,
 * waitForData calls fill until bytes arrive, the deadline passes or a read fails, and bytesWaiting
 * and read serve only from the queue. A failed device read sets failed_, after which waits report
 * Lost and bytesWaiting returns -1 until the next open. open must come before setLine and the
 * other line calls.
 */
#include "FtdiPort.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include <ftdi.h>

namespace qv::link {

namespace {

// The libusb timeouts bound a read on a unit that stopped answering.
constexpr int kUsbTimeoutMs = 50;
constexpr unsigned kTransferSizeIn = 128;

// Opens the first FTDI device (default vendor and product ids) whose
// description is `description`.
bool openByDescription(ftdi_context* context, std::string_view description)
{
    ftdi_device_list* devices = nullptr;
    // Zero devices and an error both fail; the list is freed on every path.
    if (ftdi_usb_find_all(context, &devices, 0, 0) <= 0) {
        ftdi_list_free(&devices);
        return false;
    }
    bool opened = false;
    for (ftdi_device_list* d = devices; d != nullptr && !opened; d = d->next) {
        char text[128] = {};
        // Only the product description is fetched; a device whose strings cannot be read is
        // skipped.
        if (ftdi_usb_get_strings(context, d->dev, nullptr, 0, text, sizeof text, nullptr, 0) < 0)
            continue;
        // The match is exact up to the first nul. The loop stops at the first successful open; if
        // the open fails, later devices with the same description are still tried.
        if (description == text)
            opened = ftdi_usb_open_dev(context, d->dev) == 0;
    }
    ftdi_list_free(&devices);
    return opened;
}

} // namespace

FtdiPort::FtdiPort() = default;

FtdiPort::~FtdiPort()
{
    close();
}

std::string FtdiPort::name() const
{
    return "USB converter (libftdi)";
}

bool FtdiPort::open(std::string_view description)
{
    if (context_ != nullptr)
        return false;
    ftdi_context* context = ftdi_new();
    if (context == nullptr)
        return false;
    if (!openByDescription(context, description)) {
        ftdi_free(context);
        return false;
    }
    // The timeouts are set only after the device is open, and they bound every ftdi_read_data in
    // fill.
    context->usb_read_timeout = kUsbTimeoutMs;
    context->usb_write_timeout = kUsbTimeoutMs;
    context_ = context;
    failed_ = false;
    // Clearing failed_ and the queue lets a port reopened after a loss start fresh.
    head_ = tail_ = 0;
    return true;
}

void FtdiPort::close()
{
    if (context_ == nullptr)
        return;
    ftdi_usb_close(context_);
    ftdi_free(context_);
    context_ = nullptr;
}

bool FtdiPort::setLine()
{
    if (context_ == nullptr)
        return false;
    // All four settings are attempted even if an earlier one fails; the result is true only when
    // every one succeeded.
    const bool baud = ftdi_set_baudrate(context_, kUnitBaudRate) == 0;
    const bool line = ftdi_set_line_property(context_, BITS_8, STOP_BIT_1, NONE) == 0;
    const bool latency = ftdi_set_latency_timer(context_, kLatencyMs) == 0;
    // The unit's USB transfers are 128 bytes in; small transfers keep the
    // 4000 bytes a second flowing in short bursts.
    const bool transfer = ftdi_read_data_set_chunksize(context_, kTransferSizeIn) == 0;
    return baud && line && latency && transfer;
}

bool FtdiPort::purge()
{
    // The local queue is dropped even without a context.
    head_ = tail_ = 0;
    return context_ != nullptr && ftdi_tcioflush(context_) == 0;
}

bool FtdiPort::setRts()
{
    return context_ != nullptr && ftdi_setrts(context_, 1) == 0;
}

bool FtdiPort::setDtr()
{
    return context_ != nullptr && ftdi_setdtr(context_, 1) == 0;
}

bool FtdiPort::fill()
{
    // Rewinding an empty queue gives fill the whole buffer again.
    if (head_ == tail_)
        head_ = tail_ = 0;
    // With the queue full, nothing is read, yet the call succeeds, because the waiting bytes are
    // still there to take.
    if (tail_ == queue_.size())
        return true;
    const int got
        = ftdi_read_data(context_, queue_.data() + tail_, static_cast<int>(queue_.size() - tail_));
    // A negative result marks the device lost; a result of zero is just an empty answer.
    if (got < 0) {
        failed_ = true;
        return false;
    }
    tail_ += static_cast<std::size_t>(got);
    return true;
}

WaitResult FtdiPort::waitForData(std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (context_ != nullptr && !failed_) {
        if (head_ != tail_)
            return WaitResult::DataWaiting;
        const auto before = std::chrono::steady_clock::now();
        if (before >= deadline)
            return WaitResult::TimedOut;
        if (!fill())
            break;
        // An empty answer normally takes one latency period; never spin.
        if (head_ == tail_
            && std::chrono::steady_clock::now() - before < std::chrono::milliseconds(1))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // After a loss, the rest of the bound is slept out, so callers keep the same pace as on a
    // timeout.
    std::this_thread::sleep_until(deadline);
    return WaitResult::Lost;
}

int FtdiPort::bytesWaiting()
{
    if (context_ == nullptr || failed_)
        return -1;
    return static_cast<int>(tail_ - head_);
}

int FtdiPort::read(uint8_t* buffer, int count)
{
    if (context_ == nullptr)
        return -1;
    // A negative count is treated as zero. Bytes already queued are still handed out after failed_
    // is set.
    const std::size_t n = std::min(tail_ - head_, static_cast<std::size_t>(std::max(count, 0)));
    std::memcpy(buffer, queue_.data() + head_, n);
    head_ += n;
    return static_cast<int>(n);
}

} // namespace qv::link
