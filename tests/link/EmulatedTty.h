#pragma once

#include "EmulatedConverter.h"

#include <gtest/gtest.h>
#include <umockdev.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

// A USB serial converter as the kernel shows it: USB device 1-n with the
// product string, below it its serial port ttyUSBn and that port's tty,
// whose /dev/ttyUSBn is a pseudo-terminal; the test writes the unit's bytes
// into its other side. The tty has no "dev" attribute: umockdev's isatty()
// calls a pty carrying the USB serial major 188 no terminal.
class EmulatedTty : public EmulatedConverter {
public:
    EmulatedTty(UMockdevTestbed* bed, int n, const std::string& product)
        : bed_(bed)
        , node_("/dev/ttyUSB" + std::to_string(n))
        , passThrough_(umockdev_ioctl_base_new())
    {
        const std::string num = std::to_string(n);
        usb_ = "/devices/pci0000:00/0000:00:14.0/usb1/1-" + num;
        const std::string port = usb_ + "/1-" + num + ":1.0/ttyUSB" + num;
        const std::string description = "P: " + port + "/tty/ttyUSB" + num + "\nN: ttyUSB" + num
            + "\nE: DEVNAME=" + node_ + "\nE: SUBSYSTEM=tty\nL: device=../../../ttyUSB" + num
            + "\n\nP: " + port + "\nE: SUBSYSTEM=usb-serial\n\nP: " + usb_ + "/1-" + num
            + ":1.0\nE: DEVTYPE=usb_interface\nE: SUBSYSTEM=usb\nA: bInterfaceNumber=00\n\nP: "
            + usb_ + "\nE: DEVTYPE=usb_device\nE: SUBSYSTEM=usb\nA: idVendor=0403"
            + "\nA: idProduct=6001\nA: product=" + product
            + "\nA: busnum=1\nA: devnum=" + std::to_string(n + 2) + "\n";
        g_signal_connect(passThrough_, "handle-ioctl", G_CALLBACK(&realIoctl), nullptr);
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(bed_, description.c_str(), &error)
            || !umockdev_testbed_attach_ioctl(bed_, node_.c_str(), passThrough_, &error)) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
        }
    }
    ~EmulatedTty() override { g_object_unref(passThrough_); }

    void send(const std::vector<uint8_t>& bytes) override
    {
        const int fd = umockdev_testbed_get_dev_fd(bed_, node_.c_str());
        ASSERT_GE(fd, 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(written, 0);
            done += std::size_t(written);
        }
    }

    // umockdev removes the device but keeps the pty's master open, so the
    // line is hung up here as the kernel would: the master is swapped for
    // /dev/null, leaving the descriptor the test bed owns valid.
    void unplug() override
    {
        const int master = umockdev_testbed_get_dev_fd(bed_, node_.c_str());
        umockdev_testbed_remove_device(bed_, ("/sys" + usb_).c_str());
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_GE(null, 0);
        ASSERT_EQ(::dup2(null, master), master);
        ::close(null);
    }

    std::string portName() const override { return "serial device " + node_; }

private:
    // umockdev fails every ioctl on a node it made (TIOCEXCL, TIOCMBIS,
    // FIONREAD) unless a handler takes it; a pty does them for real.
    static gboolean realIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer)
    {
        int error = 0;
        const int result = umockdev_ioctl_client_execute(client, &error, nullptr);
        umockdev_ioctl_client_complete(client, result, error);
        return TRUE;
    }

    UMockdevTestbed* bed_;
    std::string node_;
    std::string usb_;
    UMockdevIoctlBase* passThrough_;
};
