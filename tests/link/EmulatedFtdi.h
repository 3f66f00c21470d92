/*
 * Emulates an FT232R on umockdev's test bed, so the libusb-based port can be driven without
 * hardware. The constructor writes the device's sysfs record and attaches handle to its usbdevfs
 * node. From then on the bed's worker thread routes each ioctl to handle, which completes every
 * submitted URB at once and queues it until it is reaped. The test thread feeds the unit's bytes
 * with send and removes the device with unplug, and mutex_ guards the state both threads touch.
 * The test releases the bed before this object, since the bed's thread calls back into it.
 */
#pragma once

#include "EmulatedConverter.h"

#include <gtest/gtest.h>
#include <umockdev.h>

#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// An FT232R as libusb finds it: the USB device in sysfs with its
// descriptors, and its usbdevfs node answered by an ioctl handler. Control
// requests succeed (descriptor and string requests answered); every bulk-in
// transfer returns 64-byte packets, each the two modem-status bytes first
// and then what the unit has sent since the last one.
class EmulatedFtdi : public EmulatedConverter {
public:
    EmulatedFtdi(UMockdevTestbed* bed, int n, std::string product)
        : bed_(bed)
        , product_(std::move(product))
        , handler_(umockdev_ioctl_base_new())
    {
        // Converter n gets device number n+2 and sysfs path 1-n: for n = 0 the node is
        // /dev/bus/usb/001/002 and the device sits under usb1/1-0. The descriptors attribute is
        // kDevice followed by kConfiguration, written as hex.
        const std::string devnum = std::to_string(n + 2);
        const std::string node = "bus/usb/001/00" + devnum;
        sysfs_ = "/devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(n);
        std::string descriptors;
        for (uint8_t b : kDevice)
            descriptors += hex(b);
        for (uint8_t b : kConfiguration)
            descriptors += hex(b);
        const std::string description = "P: " + sysfs_ + "\nN: " + node + "\nE: DEVNAME=/dev/"
            + node + "\nE: DEVTYPE=usb_device\nE: SUBSYSTEM=usb\nE: BUSNUM=001\nE: DEVNUM=00"
            + devnum + "\nA: idVendor=0403\nA: idProduct=6001\nA: product=" + product_
            + "\nA: busnum=1\nA: devnum=" + devnum
            + "\nA: speed=12\nA: bConfigurationValue=1\nA: bNumConfigurations=1\nH: descriptors="
            + descriptors + "\n";
        // The instance is passed as the signal's user data, which is how the static handle reaches
        // it.
        g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(&EmulatedFtdi::handle), this);
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(bed_, description.c_str(), &error)
            || !umockdev_testbed_attach_ioctl(bed_, ("/dev/" + node).c_str(), handler_, &error)) {
            // The second call runs only if the first succeeded, so whichever call failed is the
            // one whose error is reported.
            ADD_FAILURE() << error->message;
            g_error_free(error);
        }
    }
    ~EmulatedFtdi() override
    {
        // URBs that were submitted but never reaped still hold the reference taken when submit
        // resolved them.
        for (UMockdevIoctlData* urb : completed_)
            g_object_unref(urb);
        g_object_unref(handler_);
    }

    void send(const std::vector<uint8_t>& bytes) override
    {
        // Bytes wait here until bulkIn copies them into a bulk-in transfer.
        const std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    }

    // From now on every transfer fails as on a device that has gone.
    void unplug() override
    {
        {
            const std::lock_guard lock(mutex_);
            // Once gone_ is set, every later submit fails with ENODEV, and a reap with nothing
            // queued reports ENODEV instead of EAGAIN.
            gone_ = true;
        }
        umockdev_testbed_remove_device(bed_, ("/sys" + sysfs_).c_str());
    }

    // The tests compare this with the name the opened port reports, link.port().name().
    std::string portName() const override { return "USB converter (libftdi)"; }

    // The vendor requests received, as (request, value) pairs.
    std::vector<std::pair<int, int>> vendorRequests()
    {
        const std::lock_guard lock(mutex_);
        return vendorRequests_;
    }

private:
    static constexpr uint8_t kDevice[18]
        = { 18, 1, 0x00, 0x02, 0, 0, 0, 8, 0x03, 0x04, 0x01, 0x60, 0x00, 0x06, 1, 2, 3, 1 };
    // One interface, bulk-in 0x81 and bulk-out 0x02, 64-byte packets.
    static constexpr uint8_t kConfiguration[32] = { 9, 2, 32, 0, 1, 1, 0, 0xA0, 45, 9, 4, 0, 0, 2,
        0xFF, 0xFF, 0xFF, 2, 7, 5, 0x81, 2, 64, 0, 0, 7, 5, 0x02, 2, 64, 0, 0 };
    // Each packet holds 2 status bytes, so at most 62 data bytes.
    static constexpr int kPacket = 64;
    // Vendor request 0 with value 1: when control sees this pair it drops everything in pending_.
    static constexpr uint8_t kSioReset = 0, kPurgeRx = 1;

    // Gives two uppercase hex digits, high nibble first: 0x4A gives "4A".
    static std::string hex(uint8_t b)
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        return { digits[b >> 4], digits[b & 15] };
    }

    // Runs on the test bed's worker thread.
    static gboolean handle(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
    {
        auto& ftdi = *static_cast<EmulatedFtdi*>(self);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        // Every request is answered here and TRUE returned. Requests not listed succeed with
        // result 0.
        switch (umockdev_ioctl_client_get_request(client)) {
        case USBDEVFS_GET_CAPABILITIES: {
            // Reports bulk continuation and no packet-size limit by writing both flags into the
            // caller's 32-bit word.
            UMockdevIoctlData* caps
                = umockdev_ioctl_data_resolve(arg, 0, sizeof(uint32_t), nullptr);
            const uint32_t value = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
            std::memcpy(caps->data, &value, sizeof value);
            g_object_unref(caps);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_SUBMITURB:
            ftdi.submit(client, arg);
            return TRUE;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            ftdi.reap(client, arg);
            return TRUE;
        case USBDEVFS_DISCARDURB:
            umockdev_ioctl_client_complete(client, -1, EINVAL); // already completed
            return TRUE;
        default:
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
    }

    // Completes the URB at once, under the lock: it sets status and actual_length, then queues the
    // resolved URB for reap. Control transfers go to control and bulk transfers to an IN endpoint
    // go to bulkIn. Bulk-out data are ignored and report 0 bytes.
    void submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
    {
        const std::lock_guard lock(mutex_);
        if (gone_) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return;
        }
        UMockdevIoctlData* urbData
            = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        // buffer_length sets how many bytes of the caller's buffer are resolved and may be
        // written.
        const int length = reinterpret_cast<usbdevfs_urb*>(urbData->data)->buffer_length;
        UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(
            urbData, offsetof(usbdevfs_urb, buffer), std::size_t(length), nullptr);
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        urb->status = 0;
        urb->actual_length = 0;
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL)
            urb->actual_length = control(buffer->data, length);
        else if (urb->type == USBDEVFS_URB_TYPE_BULK && (urb->endpoint & 0x80) != 0)
            urb->actual_length = bulkIn(buffer->data, length);
        g_object_unref(buffer);
        completed_.push_back(urbData);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // Hands back the oldest completed URB, in submission order, by writing its pointer into the
    // caller's slot. With none queued it fails with EAGAIN, or ENODEV after unplug, and the
    // blocking request behaves the same way.
    void reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
    {
        const std::lock_guard lock(mutex_);
        if (completed_.empty()) {
            umockdev_ioctl_client_complete(client, -1, gone_ ? ENODEV : EAGAIN);
            return;
        }
        UMockdevIoctlData* urb = completed_.front();
        completed_.pop_front();
        UMockdevIoctlData* where = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
        umockdev_ioctl_data_set_ptr(where, 0, urb);
        g_object_unref(where);
        // Drops the reference kept since submit, once the pointer has been handed over.
        g_object_unref(urb);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    // A control transfer's buffer: the setup packet, then the data stage.
    int control(uint8_t* buffer, int length)
    {
        usb_ctrlrequest setup {};
        std::memcpy(&setup, buffer, sizeof setup);
        uint8_t* data = buffer + sizeof setup;
        // room is what the request asked for, capped by the buffer left after the 8-byte setup
        // packet. For example, wLength 255 gives 255 in a 263-byte buffer but 12 in a 20-byte one.
        const int room = std::min<int>(setup.wLength, length - int(sizeof setup));
        if (setup.bRequestType == (USB_DIR_IN | USB_TYPE_STANDARD)
            && setup.bRequest == USB_REQ_GET_DESCRIPTOR)
            return descriptor(setup.wValue >> 8, setup.wValue & 0xFF, data, room);
        // Every vendor request is logged for vendorRequests, whatever its direction.
        if ((setup.bRequestType & USB_TYPE_MASK) == USB_TYPE_VENDOR) {
            vendorRequests_.emplace_back(int(setup.bRequest), int(setup.wValue));
            if (setup.bRequest == kSioReset && setup.wValue == kPurgeRx)
                pending_.clear();
        }
        // Other OUT requests move no data. Other IN requests get room zero bytes.
        if ((setup.bRequestType & USB_DIR_IN) == 0)
            return 0;
        std::memset(data, 0, std::size_t(room));
        return room;
    }

    // An unknown type gives an empty answer and returns 0. An answer longer than room is cut to
    // room bytes.
    int descriptor(int type, int index, uint8_t* data, int room)
    {
        std::vector<uint8_t> answer;
        if (type == USB_DT_DEVICE)
            answer.assign(std::begin(kDevice), std::end(kDevice));
        else if (type == USB_DT_CONFIG)
            answer.assign(std::begin(kConfiguration), std::end(kConfiguration));
        else if (type == USB_DT_STRING && index == 0)
            answer = { 4, USB_DT_STRING, 0x09, 0x04 }; // US English
        else if (type == USB_DT_STRING) {
            // Index 2 is the product string from the constructor, which is what the port matches
            // against its description. Any index other than 1 and 2 gets the serial text.
            const std::string text = index == 1 ? "FTDI" : index == 2 ? product_ : "QV000001";
            // String descriptors are UTF-16LE: a length byte of 2 plus 2 per character, then each
            // ASCII character followed by a zero byte. "FTDI" therefore gives length 10.
            answer = { uint8_t(2 + 2 * text.size()), USB_DT_STRING };
            for (char c : text)
                answer.insert(answer.end(), { uint8_t(c), 0 });
        }
        const int n = std::min<int>(room, int(answer.size()));
        std::memcpy(data, answer.data(), std::size_t(n));
        return n;
    }

    // Packs pending_ into 64-byte packets. With length 512 and 100 bytes pending, the first packet
    // carries 62 bytes (used 64) and the second the remaining 38 (used 104); the second is short,
    // so it ends the transfer. With nothing pending the result is a lone 2-byte status packet.
    int bulkIn(uint8_t* data, int length)
    {
        int used = 0;
        do {
            data[used] = 0x31; // modem status: clear to send, data set ready
            data[used + 1] = 0x60; // line status: transmitter empty
            const int n = std::min<int>(
                { kPacket - 2, length - used - 2, static_cast<int>(pending_.size()) });
            std::copy_n(pending_.begin(), n, data + used + 2);
            pending_.erase(pending_.begin(), pending_.begin() + n);
            used += 2 + n;
            if (n < kPacket - 2)
                break; // a short packet ends the transfer
        } while (length - used > 2);
        return used;
    }

    UMockdevTestbed* bed_;
    std::string product_;
    std::string sysfs_;
    UMockdevIoctlBase* handler_;
    // Guards pending_, completed_, vendorRequests_ and gone_, which the test thread and the bed's
    // worker thread share.
    std::mutex mutex_;
    std::deque<uint8_t> pending_;
    // URBs completed by submit and waiting to be reaped, each holding a reference.
    std::deque<UMockdevIoctlData*> completed_;
    std::vector<std::pair<int, int>> vendorRequests_;
    bool gone_ = false;
};
