/*
 * Runs the simulated unit alone and through UnitLink. Each test feeds what the unit sends into a
 * FrameDecoder or a recording block and checks the results. The checks cover the channel values,
 * the frame rate against a time scale, faults and resynchronisation, silence and unplugging, and
 * which open calls are refused. The fixture owns one workspace, decoder and unit, and drainUntil
 * pumps bytes from the unit into a block until a condition holds. The acquisition tests instead
 * hand the unit to a UnitLink and keep a reference to it, so they can still change its signal or
 * plug state.
 */
#include "LinkFixture.h"

#include "link/FrameDecoder.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

using qv::link::SimulatedUnit;
using qv::link::UnitLink;
using qv::link::WaitResult;

namespace {

// Reads what the unit sends into `block` until `done` holds, for at most
// five seconds.
bool drainUntil(SimulatedUnit& unit, qv::core::Workspace& workspace,
    qv::core::AcquisitionControl& block, qv::link::FrameDecoder& decoder,
    const std::function<bool()>& done)
{
    // The buffer holds exactly the 1024 bytes each read asks for.
    std::array<uint8_t, 1024> buffer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is checked before any wait, so a condition that already holds returns true at
    // once without reading.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The 20 ms bound keeps the deadline checked often. TimedOut and Lost both just loop until
        // `done` holds or five seconds pass.
        if (unit.waitForData(std::chrono::milliseconds(20)) != WaitResult::DataWaiting)
            continue;
        int got;
        // Reads repeat until nothing more comes, so a whole backlog is decoded before `done` is
        // checked again.
        while ((got = unit.read(buffer.data(), 1024)) > 0)
            qv::link::DecodeBytes(decoder, workspace, block, buffer.data(), std::size_t(got));
    }
    return true;
}

struct SimulatorTest : testing::Test {
    std::unique_ptr<qv::core::Workspace> workspace = std::make_unique<qv::core::Workspace>();
    // This reference into the workspace is valid only because `workspace` is declared, and so
    // initialised, before it.
    qv::core::AcquisitionControl& live = workspace->checkControl;
    SimulatedUnit unit { 7 };
    qv::link::FrameDecoder decoder;

    void SetUp() override
    {
        live.mode = qv::core::LiveMode;
        // With zero noise every frame carries the exact channel values, so the equality checks
        // below can match.
        unit.setNoise(0.0);
        ASSERT_TRUE(unit.open(qv::link::kUnitDescription));
    }
};

TEST_F(SimulatorTest, hiddenCalibrationGivesTheExpectedChannels)
{
    struct Case {
        double kg;
        double kmh;
        int32_t ch1;
        int32_t ch2;
    };
    // The cases fit channel 1 = 148 + 10 counts per kg (9.81 / 0.981), capped at 4095. So 50 kg
    // gives 648 and 500 kg gives 5148, capped to 4095. They also fit channel 2 = 6000 / km/h,
    // capped at 4095: 20 km/h gives 300, and 1 km/h gives 6000, capped; 0 km/h also reads 4095.
    for (const Case& c : { Case { 0, 0, 148, 4095 }, Case { 50, 20, 648, 300 },
             Case { 80, 10, 948, 600 }, Case { 500, 1, 4095, 4095 } }) {
        unit.setWeight(c.kg);
        unit.setSpeed(c.kmh);
        EXPECT_TRUE(drainUntil(unit, *workspace, live, decoder,
            [&] { return live.liveForce.load() == c.ch1 && live.liveSpeed.load() == c.ch2; }));
        // If the drain times out, these checks report which channel held which value.
        EXPECT_EQ(live.liveForce.load(), c.ch1) << c.kg << " kg";
        EXPECT_EQ(live.liveSpeed.load(), c.ch2) << c.kmh << " km/h";
    }
}

TEST_F(SimulatorTest, sendsAThousandFramesPerSimulatedSecond)
{
    const auto start = std::chrono::steady_clock::now();
    // 5000 frames at 1000 per simulated second is 5 s simulated, which takes 250 ms of real time
    // at scale 20.
    unit.setTimeScale(20.0);
    // 5 s simulated: 250 ms, less one delivery, at the earliest
    ASSERT_TRUE(drainUntil(
        unit, *workspace, live, decoder, [&] { return decoder.framesDecoded.load() >= 5000; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start,
        std::chrono::milliseconds(250) - SimulatedUnit::kDeliveryInterval);
    // Equal counts show that every frame sent was decoded, none lost or split.
    EXPECT_EQ(decoder.framesDecoded.load(), unit.framesSent());
}

TEST_F(SimulatorTest, strokesAndNoiseStayWithinTheirBounds)
{
    unit.setWeight(70);
    unit.setStrokes(40, 60);
    unit.setNoise(3);
    workspace->record.attemptCount = 0;
    auto& capture = workspace->calibrationControl;
    capture.mode = qv::core::CaptureMode;
    // Capture mode stores pairs into calibrationStore, up to this budget, instead of showing them
    // live.
    capture.budget = 60999;
    capture.store = &workspace->calibrationStore;
    unit.setTimeScale(50);
    ASSERT_TRUE(drainUntil(
        unit, *workspace, capture, decoder, [&] { return capture.storedCount.load() > 1000; }));
    const int n = capture.storedCount.load();
    ASSERT_GT(n, 1000);
    const int32_t* force = workspace->calibrationStore.force(0);
    const auto [low, high] = std::minmax_element(force, force + n);
    // 70 kg at rest reads 148 + 700 = 848. The 40 kg pushes peak at 110 kg, which reads 1248.
    // Noise of 3 widens both bounds by 3.
    EXPECT_GE(*low, 148 + 700 - 3);
    EXPECT_LE(*high, 148 + 1100 + 3);
    EXPECT_GT(*high - *low, 350); // the pushes are there
}

TEST_F(SimulatorTest, faultsAreRepairedByResynchronisation)
{
    unit.setWeight(50);
    unit.setSpeed(20);
    ASSERT_TRUE(
        drainUntil(unit, *workspace, live, decoder, [&] { return live.liveForce.load() == 648; }));
    ASSERT_EQ(decoder.framingErrors.load(), 0);
    const int64_t before = decoder.framesDecoded.load();

    // One lost byte and three garbage bytes break the framing. The wait needs at least one framing
    // error and then more than ten good frames, which shows the decoder found frame boundaries
    // again.
    unit.loseBytes(1);
    unit.insertGarbage(3);
    EXPECT_TRUE(drainUntil(unit, *workspace, live, decoder, [&] {
        return decoder.framingErrors.load() >= 1 && decoder.framesDecoded.load() > before + 10;
    }));
    EXPECT_EQ(live.liveForce.load(), 648);
    EXPECT_EQ(live.liveSpeed.load(), 300);
}

TEST_F(SimulatorTest, silenceSendsNothingAndUnpluggingEndsTheSession)
{
    unit.setSilent(true);
    // A silent unit lets a 15 ms wait time out and counts no frames sent.
    EXPECT_EQ(unit.waitForData(std::chrono::milliseconds(15)), WaitResult::TimedOut);
    EXPECT_EQ(unit.framesSent(), 0);

    unit.setPlugged(false);
    // Unplugging turns the wait into Lost, and bytesWaiting reports -1.
    EXPECT_EQ(unit.waitForData(std::chrono::milliseconds(15)), WaitResult::Lost);
    EXPECT_EQ(unit.bytesWaiting(), -1);
    unit.setPlugged(true);
    EXPECT_EQ(unit.bytesWaiting(), -1); // still the dead session
    // Only closing and reopening starts a working session again.
    unit.close();
    EXPECT_TRUE(unit.open(qv::link::kUnitDescription));
}

TEST(SimulatedUnit, refusesToOpenWhenAbsentInUseOrAlreadyOpenOrMisnamed)
{
    SimulatedUnit unit;
    // A description other than kUnitDescription is refused.
    EXPECT_FALSE(unit.open("another converter"));
    unit.setPlugged(false);
    EXPECT_FALSE(unit.open(qv::link::kUnitDescription));
    unit.setPlugged(true);
    unit.setInUse(true);
    EXPECT_FALSE(unit.open(qv::link::kUnitDescription));
    unit.setInUse(false);
    EXPECT_TRUE(unit.open(qv::link::kUnitDescription));
    // A second open on an already open unit is refused.
    EXPECT_FALSE(unit.open(qv::link::kUnitDescription));
}

// A whole 10 s attempt through the link while the consumer is busy: every
// pair arrives, in order, none twice.
TEST(SimulatedAcquisition, tenSecondAttemptLosesNoPairWhileTheConsumerIsBusy)
{
    auto workspace = recordingWorkspace(10000);
    auto owned = std::make_unique<SimulatedUnit>(3);
    SimulatedUnit& unit = *owned;
    unit.setNoise(0);
    unit.setWeight(70);
    unit.setStrokes(40, 60);
    unit.setSpeed(18);
    unit.setTimeScale(40);
    // The link takes ownership; `unit` stays usable for as long as the link holds it.
    UnitLink link(*workspace, std::move(owned));
    auto& block = workspace->testControl;

    ASSERT_TRUE(link.StartAcquisition(block));
    int64_t checksum = 0;
    const bool done = waitUntil(
        [&] {
            // The user-interface side: read below the published count, then stall.
            const int32_t n = block.storedCount.load(std::memory_order_acquire);
            for (int i = 0; i < n; ++i)
                checksum += workspace->record.samples.force(0)[i];
            // At scale 40 the unit sends 40 frames per real millisecond, so each 30 ms stall lets
            // about 1200 frames pile up.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return block.stopped.load(std::memory_order_acquire) == 1;
        },
        std::chrono::seconds(10));
    link.StopAcquisition();
    ASSERT_TRUE(done);
    EXPECT_GT(checksum, 0);
    EXPECT_EQ(block.storedCount.load(), 10001);
    EXPECT_EQ(link.framingErrors(), 0);

    // The stored pairs are consecutive frames of the unit's signal.
    const int32_t* force = workspace->record.samples.force(0);
    const int32_t* speed = workspace->record.samples.speed(0);
    // 6000 / 18 km/h = 333.3, stored as 333.
    EXPECT_EQ(speed[0], 333);
    int first = -1;
    // The force signal repeats every 1000 frames (one simulated second). Trying each start offset
    // from 0 to 999 therefore finds the first stored frame's phase, but only if all 10001 pairs
    // are consecutive frames.
    for (int start = 0; start < 1000 && first < 0; ++start) {
        bool all = true;
        for (int i = 0; i <= 10000 && all; ++i) {
            const double t = (start + i) / 1000.0;
            const double phase = std::fmod(t, 1.0);
            const double kg
                = 70 + (phase < 0.6 ? 40 * std::sin(std::numbers::pi * phase / 0.6) : 0.0);
            // For example, at phase 0.3 the push is 40 kg, so 110 kg reads lround(148 + 1100) =
            // 1248.
            all = force[i] == std::lround(148 + kg * 9.81 / 0.981);
        }
        if (all)
            first = start;
    }
    EXPECT_GE(first, 0) << "stored pairs are not one gap-free run of frames";
}

TEST(SimulatedAcquisition, stopReturnsPromptlyOnASilentAndAnUnpluggedUnit)
{
    // Each pass runs one way a unit can stop sending.
    for (bool unplug : { false, true }) {
        SCOPED_TRACE(unplug ? "unplugged" : "silent");
        auto workspace = recordingWorkspace(60999);
        auto owned = std::make_unique<SimulatedUnit>();
        SimulatedUnit& unit = *owned;
        UnitLink link(*workspace, std::move(owned));
        ASSERT_TRUE(link.StartAcquisition(workspace->testControl));
        // More than 20 stored pairs shows the reader is running before the unit goes quiet.
        ASSERT_TRUE(waitUntil([&] { return workspace->testControl.storedCount.load() > 20; }));
        if (unplug) {
            unit.setPlugged(false);
            ASSERT_TRUE(waitUntil([&] { return link.unitLost(); }));
        } else {
            unit.setSilent(true);
            // everything sent is read: the reader waits for more
            ASSERT_TRUE(waitUntil([&] { return unit.bytesWaiting() == 0; }));
            EXPECT_FALSE(link.unitLost());
        }
        EXPECT_LT(timed([&] { link.StopAcquisition(); }), kStopLimit);
        // Stopping also closes the unit.
        EXPECT_FALSE(unit.isOpen());
    }
}

TEST(SimulatedAcquisition, unpluggedUnitFailsTheNextStart)
{
    auto workspace = recordingWorkspace(40);
    auto owned = std::make_unique<SimulatedUnit>();
    SimulatedUnit& unit = *owned;
    UnitLink link(*workspace, std::move(owned));
    unit.setPlugged(false);
    // The start fails while the unit is unplugged; after replugging, the next start runs to its
    // budget of 40 and stops by itself.
    EXPECT_FALSE(link.StartAcquisition(workspace->testControl));
    unit.setPlugged(true);
    ASSERT_TRUE(link.StartAcquisition(workspace->testControl));
    EXPECT_TRUE(waitUntil([&] { return workspace->testControl.stopped.load() == 1; }));
    EXPECT_EQ(workspace->testControl.storedCount.load(), 41);
}

} // namespace
