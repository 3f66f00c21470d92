/*
 * Drives TtyPort and UnitLink against a pseudo-terminal whose master side stands in for the unit.
 * The master writes encoded frames that the link reads through the slave path. The tests cover a
 * full acquisition in raw mode, noticing a hang-up, refusing bad or busy devices, and finding unit
 * ttys in a fake sysfs tree built under the temp directory. PseudoTerminal must be constructed
 * before the TtyPort that opens its slave path, and it closes the master when destroyed.
 */
#include "LinkFixture.h"

#include "link/FrameFormat.h"
#include "link/TtyPort.h"
#include "link/UnitLink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using qv::link::TtyPort;
using qv::link::UnitLink;

namespace fs = std::filesystem;

namespace {

// The master side of a pseudo-terminal plays the unit.
struct PseudoTerminal {
    // A value of -1 means the master is closed.
    int master = -1;
    std::string slavePath;

    PseudoTerminal()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // `slavePath` stays empty if any of the three steps fails; the first test asserts it is
        // not empty.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slavePath = ptsname(master);
    }
    ~PseudoTerminal() { hangUp(); }

    void hangUp()
    {
        if (master >= 0)
            ::close(master);
        // Resetting to -1 keeps a later hangUp or the destructor from closing the descriptor a
        // second time.
        master = -1;
    }

    void send(const std::vector<uint8_t>& bytes) const
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // Writes can be partial, so the loop resumes after the bytes already written. A failed
            // write ends `send` through the fatal assertion.
            const ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(n, 0);
            done += std::size_t(n);
        }
    }
};

// Frame i carries channel 1 = i and channel 2 = 4000 - i.
std::vector<uint8_t> frames(int first, int count)
{
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i)
        for (uint8_t b : qv::link::encodeFrame(i, 4000 - i))
            bytes.push_back(b);
    return bytes;
}

TEST(TtyPort, pseudoTerminalDrivesAnAcquisitionEndToEnd)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slavePath.empty());
    auto workspace = recordingWorkspace(60999);
    UnitLink link(*workspace, std::make_unique<TtyPort>(pty.slavePath));
    ASSERT_TRUE(link.StartAcquisition(workspace->testControl));
    // 4095 is outside 0..2999, the values the bursts carry, so marker pairs at the start can be
    // told apart from the data.
    constexpr int32_t kMarker = 4095;
    ASSERT_TRUE(waitForReader(link, [&] { pty.send(frames(kMarker, 1)); }));

    // Raw mode: bytes that a cooked line would eat (CR, ^C, ^D, 0xFF) pass.
    for (int burst = 0; burst < 5; ++burst)
        pty.send(frames(burst * 600, 600));
    const auto& samples = workspace->record.samples;
    // The five bursts carry 0..2999 in order; the wait ends when exactly 3000 pairs follow the
    // pairs leadingPairs counts at the start.
    ASSERT_TRUE(waitUntil([&] {
        const int32_t stored = workspace->testControl.storedCount.load();
        return stored == leadingPairs(samples.force(0), stored, kMarker) + 3000;
    }));
    link.StopAcquisition();

    const int32_t first = leadingPairs(samples.force(0), 3000, kMarker);
    for (int i = 0; i < 3000; ++i) {
        // Checking every position shows the 3000 pairs arrived gap-free and in order.
        ASSERT_EQ(samples.force(0)[first + i], i);
        ASSERT_EQ(samples.speed(0)[first + i], 4000 - i);
    }
    EXPECT_EQ(link.framingErrors(), 0);
}

TEST(TtyPort, hangUpIsNoticedAndStopStaysPrompt)
{
    PseudoTerminal pty;
    auto workspace = recordingWorkspace(60999);
    UnitLink link(*workspace, std::make_unique<TtyPort>(pty.slavePath));
    ASSERT_TRUE(link.StartAcquisition(workspace->testControl));
    // Closing the master hangs up the slave side the link has open.
    pty.hangUp();
    EXPECT_TRUE(waitUntil([&] { return link.unitLost(); }));
    EXPECT_LT(timed([&] { link.StopAcquisition(); }), kStopLimit);
}

TEST(TtyPort, refusesMissingDevicesNonTtysAndASecondUser)
{
    // A missing path and /dev/null, which is not a terminal, are both refused.
    EXPECT_FALSE(TtyPort("/nonexistent/ttyUSB9").open(qv::link::kUnitDescription));
    EXPECT_FALSE(TtyPort("/dev/null").open(qv::link::kUnitDescription));

    PseudoTerminal pty;
    TtyPort first(pty.slavePath);
    TtyPort second(pty.slavePath);
    ASSERT_TRUE(first.open(qv::link::kUnitDescription));
    // While the first port holds the slave, a second port on it is refused; once the first closes,
    // it opens.
    EXPECT_FALSE(second.open(qv::link::kUnitDescription));
    first.close();
    EXPECT_TRUE(second.open(qv::link::kUnitDescription));
}

TEST(TtyPort, findsTheSerialDeviceByTheUsbProductString)
{
    // The process id keeps concurrent runs apart, and remove_all clears anything left by an
    // earlier run.
    const fs::path root = fs::temp_directory_path() / ("qv-sysfs-" + std::to_string(getpid()));
    fs::remove_all(root);
    // sysfs shape: class/tty/ttyUSBn/device -> the usb-serial port below the
    // USB interface, whose parent USB device holds "product".
    const auto addTty
        = [&](const std::string& tty, const std::string& usb, const std::string& product) {
              // The tty sits under the USB interface directory ("usb:1.0"), whose parent holds
              // `product`.
              const fs::path port = root / "devices" / usb / (usb + ":1.0") / tty;
              fs::create_directories(port);
              std::ofstream(root / "devices" / usb / "product") << product << '\n';
              fs::create_directories(root / "class/tty" / tty);
              fs::create_directory_symlink(port, root / "class/tty" / tty / "device");
          };
    addTty("ttyUSB0", "1-1", "FT232R USB UART");
    addTty("ttyUSB1", "1-2", "Xurel quorvalenta");
    addTty("ttyUSB3", "1-4", "Xurel quorvalenta");
    // Neither ttyS0 nor ttyUSB7 has a device link, so neither can match.
    fs::create_directories(root / "class/tty/ttyS0");
    fs::create_directories(root / "class/tty/ttyUSB7"); // no device link

    // Only the two ttys whose USB product string matches the description are expected, given as
    // /dev paths, in name order.
    EXPECT_EQ(qv::link::findUnitTtys(root / "class/tty", qv::link::kUnitDescription),
        (std::vector<std::string> { "/dev/ttyUSB1", "/dev/ttyUSB3" }));
    // A missing class directory gives an empty list rather than an error.
    EXPECT_TRUE(qv::link::findUnitTtys(root / "missing", qv::link::kUnitDescription).empty());
    // No matching device: the port fails to open instead of guessing.
    EXPECT_FALSE(TtyPort({}, root / "class/tty").open("another converter"));
    fs::remove_all(root);
}

} // namespace
