#include "LinkFixture.h"

#include "link/AutoPort.h"
#include "link/FtdiPort.h"
#include "link/UnitLink.h"

#include <gtest/gtest.h>

namespace {

// No converter is attached where the tests run: both the USB port and the
// automatic choice must fail cleanly, leaving nothing active.
TEST(FtdiPort, withoutAConverterTheStartFailsCleanly)
{
    auto workspace = recordingWorkspace(40);
    for (bool automatic : { false, true }) {
        SCOPED_TRACE(automatic ? "auto" : "ftdi");
        std::unique_ptr<qv::link::UnitPort> port;
        if (automatic)
            port = std::make_unique<qv::link::AutoPort>();
        else
            port = std::make_unique<qv::link::FtdiPort>();
        qv::link::UnitLink link(*workspace, std::move(port));
        EXPECT_FALSE(link.StartAcquisition(workspace->testControl));
        EXPECT_FALSE(link.acquisitionActive());
        EXPECT_EQ(link.port().bytesWaiting(), -1);
        link.StopAcquisition();
    }
}

TEST(FtdiPort, unopenedPortRefusesEveryCall)
{
    qv::link::FtdiPort port;
    uint8_t byte = 0;
    EXPECT_FALSE(port.setLine());
    EXPECT_FALSE(port.purge());
    EXPECT_EQ(port.read(&byte, 1), -1);
    EXPECT_EQ(port.waitForData(std::chrono::milliseconds(5)), qv::link::WaitResult::Lost);
}

} // namespace
