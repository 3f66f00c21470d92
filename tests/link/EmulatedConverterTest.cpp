#include "EmulatedFtdi.h"
#include "EmulatedTty.h"
#include "LinkFixture.h"

#include "link/FrameFormat.h"
#include "link/FtdiPort.h"
#include "link/UnitChoice.h"
#include "link/UnitLink.h"
#include "procedures/ForceTestProcedure.h"

#include <gtest/gtest.h>
#include <umockdev.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using qv::link::UnitLink;

namespace {

struct ConverterKind {
    const char* unit; // the --unit value naming this kind of port
    std::function<std::unique_ptr<EmulatedConverter>(UMockdevTestbed*, int, const std::string&)>
        make;
};

template <class Converter> ConverterKind kind(const char* unit)
{
    return { unit, [](UMockdevTestbed* bed, int n, const std::string& product) {
                return std::make_unique<Converter>(bed, n, product);
            } };
}

std::vector<uint8_t> frames(int first, int count, int force)
{
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i)
        for (uint8_t b : qv::link::encodeFrame(force, i % 4096))
            bytes.push_back(b);
    return bytes;
}

const std::string kUnit(qv::link::kUnitDescription);

// Runs under umockdev's preload only (ctest starts the binary through
// umockdev-wrapper); each test has a test bed of its own.
class EmulatedConverterTest : public ::testing::TestWithParam<ConverterKind> {
protected:
    void SetUp() override
    {
        // The bed is made first: it sets up what umockdev's check looks at.
        bed_ = umockdev_testbed_new();
        if (!umockdev_in_mock_environment())
            GTEST_SKIP() << "needs umockdev's preload: run under umockdev-wrapper";
    }
    void TearDown() override
    {
        // The bed's worker thread calls into the converters: it goes first.
        if (bed_ != nullptr)
            g_object_unref(bed_);
        converters_.clear();
    }

    EmulatedConverter& plugIn(const std::string& product)
    {
        converters_.push_back(GetParam().make(bed_, int(converters_.size()), product));
        return *converters_.back();
    }

    std::vector<std::string> unitChoices() const { return { "auto", GetParam().unit }; }

    static std::unique_ptr<qv::link::UnitPort> portFor(const std::string& choice)
    {
        return qv::link::makeUnitPort(*qv::link::parseUnitChoice(choice));
    }

private:
    UMockdevTestbed* bed_ = nullptr;
    std::vector<std::unique_ptr<EmulatedConverter>> converters_;
};

TEST_P(EmulatedConverterTest, theUnitIsFoundByItsDescriptionAndEveryPairRecorded)
{
    EmulatedConverter& other = plugIn("FT232R USB UART");
    for (const std::string& choice : unitChoices()) {
        SCOPED_TRACE(choice);
        EXPECT_FALSE(portFor(choice)->open(qv::link::kUnitDescription));
    }

    EmulatedConverter& unit = plugIn(kUnit);
    for (const std::string& choice : unitChoices()) {
        SCOPED_TRACE(choice);
        auto workspace = recordingWorkspace(60999);
        UnitLink link(*workspace, portFor(choice));
        ASSERT_TRUE(link.StartAcquisition(workspace->testControl));
        EXPECT_EQ(link.port().name(), unit.portName());
        constexpr int32_t kMarker = 4095;
        ASSERT_TRUE(waitForReader(link, [&] { unit.send(frames(0, 1, kMarker)); }));
        other.send(frames(0, 100, 99)); // unread: small enough for its buffer
        for (int burst = 0; burst < 5; ++burst)
            unit.send(frames(burst * 1000, 1000, 1234));
        const auto& samples = workspace->record.samples;
        ASSERT_TRUE(waitUntil([&] {
            const int32_t stored = workspace->testControl.storedCount.load();
            return stored == leadingPairs(samples.force(0), stored, kMarker) + 5000;
        }));
        link.StopAcquisition();

        const int32_t first = leadingPairs(samples.force(0), 5000, kMarker);
        for (int i = 0; i < 5000; ++i) {
            ASSERT_EQ(samples.force(0)[first + i], 1234);
            ASSERT_EQ(samples.speed(0)[first + i], i % 4096);
        }
        EXPECT_EQ(link.framingErrors(), 0);
        EXPECT_FALSE(link.unitLost());
    }
}

// A force test whose converter is pulled out mid-attempt: the attempt ends
// with the unit reported lost and keeps every pair that came before; START
// is offered, and while the converter is still out it changes nothing.
TEST_P(EmulatedConverterTest, unpluggedMidAttemptTheUnitIsLost)
{
    EmulatedConverter& unit = plugIn(kUnit);
    auto workspace = std::make_unique<qv::core::Workspace>();
    workspace->settings.currentCalibration = { 148.0f, 1.0f, 10, 50, 1.0f };
    UnitLink link(*workspace, portFor("auto"));
    qv::procedures::ForceTestProcedure test(*workspace, link);
    ASSERT_TRUE(test.perform(1'700'000'000));
    ASSERT_TRUE(test.start());
    // 148 raw is no force at all: held back by the start-force trigger
    ASSERT_TRUE(waitForReader(link, [&] { unit.send(frames(0, 1, 148)); }));

    // 648 raw lies 500 N above the offset: the first pair passes the start
    // force and starts the recording, the 2,000 after it are stored.
    unit.send(frames(0, 2001, 648));
    const auto& record = workspace->record;
    ASSERT_TRUE(waitUntil([&] {
        test.tick();
        return record.sampleCount[0] >= 2000;
    }));
    unit.unplug();
    ASSERT_TRUE(waitUntil([&] { return test.tick(); }));
    EXPECT_TRUE(test.unitFailed());
    EXPECT_TRUE(link.unitLost());
    EXPECT_EQ(record.sampleCount[0], 2000);
    test.stop();
    EXPECT_EQ(record.samples.force(0)[0], 500);
    EXPECT_EQ(record.samples.force(0)[1999], 500);
    const int32_t kept = record.sampleCount[0];
    EXPECT_TRUE(test.canStart());
    EXPECT_FALSE(test.start());
    EXPECT_EQ(record.sampleCount[0], kept);
    test.exit();
    EXPECT_EQ(record.attemptCount.load(), 1);
}

// The line as the unit needs it reaches the chip: the divisor for 115200
// baud from its 3 MHz clock, 8 data bits with no parity and one stop bit, and
// the port's latency.
TEST(EmulatedFtdiLine, setLineSends115200EightNoneOneAndTheLatency)
{
    UMockdevTestbed* bed = umockdev_testbed_new();
    const bool mocked = umockdev_in_mock_environment();
    std::vector<std::pair<int, int>> requests;
    if (mocked) {
        EmulatedFtdi chip(bed, 0, kUnit);
        qv::link::FtdiPort port;
        EXPECT_TRUE(port.open(qv::link::kUnitDescription));
        EXPECT_TRUE(port.setLine());
        port.close();
        requests = chip.vendorRequests();
    }
    g_object_unref(bed);
    if (!mocked)
        GTEST_SKIP() << "needs umockdev's preload: run under umockdev-wrapper";
    for (const auto& expected : { std::pair { 3, 26 }, std::pair { 4, 0x0008 },
             std::pair { 9, int(qv::link::FtdiPort::kLatencyMs) } })
        EXPECT_NE(std::find(requests.begin(), requests.end(), expected), requests.end())
            << "request " << expected.first << " value " << expected.second;
}

INSTANTIATE_TEST_SUITE_P(Converters, EmulatedConverterTest,
    ::testing::Values(kind<EmulatedTty>("tty"), kind<EmulatedFtdi>("ftdi")),
    [](const auto& info) { return std::string(info.param.unit); });

} // namespace
