#include "LinkFixture.h"

#include "link/FrameFormat.h"
#include "link/TtyPort.h"
#include "link/UnitChoice.h"
#include "link/UnitLink.h"
#include "procedures/ForceTestProcedure.h"

#include <gtest/gtest.h>
#include <umockdev.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

using qv::link::UnitLink;

namespace {

// The converter as a lab machine's kernel shows it: a USB device with the
// unit's description, its serial interface and /dev/ttyUSBn, whose node is
// a pseudo-terminal; the test plays the unit on the other side. Needs
// umockdev's preload (ctest runs the binary under umockdev-wrapper).
class EmulatedConverter {
public:
    EmulatedConverter()
        : bed_(umockdev_testbed_new())
        , passThrough_(umockdev_ioctl_base_new())
    {
        g_signal_connect(passThrough_, "handle-ioctl", G_CALLBACK(&realIoctl), nullptr);
    }
    ~EmulatedConverter()
    {
        g_object_unref(bed_);
        g_object_unref(passThrough_);
    }
    EmulatedConverter(const EmulatedConverter&) = delete;
    EmulatedConverter& operator=(const EmulatedConverter&) = delete;

    // Adds USB device 1-`n` with `product` and below it, as the kernel lays
    // them out, its serial port ttyUSB`n` and that port's tty; returns the
    // USB device's sysfs path. The tty has no "dev" attribute: umockdev's
    // isatty() calls a pty carrying the USB serial major 188 no terminal.
    std::string plugIn(int n, const std::string& product)
    {
        const std::string num = std::to_string(n);
        const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/1-" + num;
        const std::string port = usb + "/1-" + num + ":1.0/ttyUSB" + num;
        const std::string description = "P: " + port + "/tty/ttyUSB" + num + "\n" + "N: ttyUSB"
            + num + "\nE: DEVNAME=/dev/ttyUSB" + num + "\nE: SUBSYSTEM=tty"
            + "\nL: device=../../../ttyUSB" + num + "\n\nP: " + port
            + "\nE: SUBSYSTEM=usb-serial\n\nP: " + usb + "/1-" + num
            + ":1.0\nE: DEVTYPE=usb_interface\nE: SUBSYSTEM=usb\nA: bInterfaceNumber=00\n\n"
            + "P: " + usb + "\nE: DEVTYPE=usb_device\nE: SUBSYSTEM=usb\nA: idVendor=0403"
            + "\nA: idProduct=6001\nA: product=" + product
            + "\nA: busnum=1\nA: devnum=" + std::to_string(n + 2) + "\n";
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(bed_, description.c_str(), &error)
            || !umockdev_testbed_attach_ioctl(
                bed_, ("/dev/ttyUSB" + num).c_str(), passThrough_, &error)) {
            ADD_FAILURE() << error->message;
            g_error_free(error);
        }
        return "/sys" + usb;
    }

    // Writes into the unit's side of /dev/ttyUSB`n`.
    void send(int n, const std::vector<uint8_t>& bytes)
    {
        const int fd
            = umockdev_testbed_get_dev_fd(bed_, ("/dev/ttyUSB" + std::to_string(n)).c_str());
        ASSERT_GE(fd, 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(written, 0);
            done += std::size_t(written);
        }
    }

    // Pulls converter `n` (USB device `usb`) out. umockdev removes the
    // device but keeps the pty's master open, so the line is hung up here as
    // the kernel would: the master is swapped for /dev/null, leaving the
    // descriptor the test bed owns valid.
    void unplug(int n, const std::string& usb)
    {
        const int master
            = umockdev_testbed_get_dev_fd(bed_, ("/dev/ttyUSB" + std::to_string(n)).c_str());
        umockdev_testbed_remove_device(bed_, usb.c_str());
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_GE(null, 0);
        ASSERT_EQ(::dup2(null, master), master);
        ::close(null);
    }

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
    UMockdevIoctlBase* passThrough_;
};

std::vector<uint8_t> frames(int first, int count, int force)
{
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i)
        for (uint8_t b : qv::link::encodeFrame(force, i % 4096))
            bytes.push_back(b);
    return bytes;
}

class EmulatedConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!umockdev_in_mock_environment())
            GTEST_SKIP() << "needs umockdev's preload: run under umockdev-wrapper";
    }

    EmulatedConverter converter;
};

TEST_F(EmulatedConverterTest, theUnitIsFoundByItsDescriptionAlone)
{
    converter.plugIn(0, "FT232R USB UART");
    converter.plugIn(1, std::string(qv::link::kUnitDescription));
    EXPECT_EQ(qv::link::findUnitTtys("/sys/class/tty", qv::link::kUnitDescription),
        std::vector<std::string> { "/dev/ttyUSB1" });

    for (const char* unit : { "auto", "tty" }) {
        SCOPED_TRACE(unit);
        auto port = qv::link::makeUnitPort(*qv::link::parseUnitChoice(unit));
        ASSERT_TRUE(port->open(qv::link::kUnitDescription));
        EXPECT_EQ(port->name(), "serial device /dev/ttyUSB1");
        port->close();
    }
}

TEST_F(EmulatedConverterTest, anAcquisitionRecordsEveryPairSent)
{
    converter.plugIn(0, std::string(qv::link::kUnitDescription));
    for (const char* unit : { "auto", "tty" }) {
        SCOPED_TRACE(unit);
        auto workspace = recordingWorkspace(60999);
        UnitLink link(*workspace, qv::link::makeUnitPort(*qv::link::parseUnitChoice(unit)));
        ASSERT_TRUE(link.StartAcquisition(workspace->testControl));
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // let the reader purge
        for (int burst = 0; burst < 5; ++burst)
            converter.send(0, frames(burst * 1000, 1000, 1234));
        ASSERT_TRUE(waitUntil([&] { return workspace->testControl.storedCount.load() == 5000; }));
        link.StopAcquisition();

        const auto& samples = workspace->record.samples;
        for (int i = 0; i < 5000; ++i) {
            ASSERT_EQ(samples.force(0)[i], 1234);
            ASSERT_EQ(samples.speed(0)[i], i % 4096);
        }
        EXPECT_EQ(link.framingErrors(), 0);
        EXPECT_FALSE(link.unitLost());
    }
}

// A force test whose converter is pulled out mid-attempt: the attempt ends
// with the unit reported lost and keeps every pair that came before.
TEST_F(EmulatedConverterTest, unpluggedMidAttemptTheUnitIsLost)
{
    const std::string usb = converter.plugIn(0, std::string(qv::link::kUnitDescription));
    auto workspace = std::make_unique<qv::core::Workspace>();
    workspace->settings.currentCalibration = { 148.0f, 1.0f, 10, 50, 1.0f };
    UnitLink link(*workspace, qv::link::makeUnitPort(*qv::link::parseUnitChoice("auto")));
    qv::procedures::ForceTestProcedure test(*workspace, link);
    ASSERT_TRUE(test.perform(1'700'000'000));
    ASSERT_TRUE(test.start());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));

    // 648 raw lies 500 N above the offset: the first pair passes the start
    // force and starts the recording, the 2,000 after it are stored.
    converter.send(0, frames(0, 2001, 648));
    const auto& record = workspace->record;
    ASSERT_TRUE(waitUntil([&] {
        test.tick();
        return record.sampleCount[0] >= 2000;
    }));
    converter.unplug(0, usb);
    ASSERT_TRUE(waitUntil([&] { return test.tick(); }));
    EXPECT_TRUE(test.unitFailed());
    EXPECT_TRUE(link.unitLost());
    EXPECT_EQ(record.sampleCount[0], 2000);
    test.stop();
    EXPECT_EQ(record.samples.force(0)[0], 500);
    EXPECT_EQ(record.samples.force(0)[1999], 500);
    EXPECT_FALSE(test.canStart());
    test.exit();
    EXPECT_EQ(record.attemptCount.load(), 1);
}

} // namespace
