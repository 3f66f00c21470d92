/*
 * Tests UnitLink's reader, start and stop against a ScriptedPort it owns, through a raw pointer
 * the fixture keeps. Bytes fed to the port are read in chunks, decoded and stored into a recording
 * block. The tests cover chunk sizes, block reset on start, refusing a second start, absent units,
 * repeated stops, decoder state kept across acquisitions, silent units and ports that cannot count
 * waiting bytes. The last test uses a port that always has a full chunk waiting, so that
 * startAttempt meets a reader busy in the middle of a pair.
 */
#include "LinkFixture.h"
#include "ScriptedPort.h"

#include "link/FrameFormat.h"
#include "link/UnitLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using qv::link::UnitLink;

namespace {

// The modulo keeps channel 1 within 0..4095 and channel 2 at its mirror, 4095 minus that.
std::vector<uint8_t> frames(int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        for (uint8_t b : qv::link::encodeFrame(i % 4096, 4095 - i % 4096))
            bytes.push_back(b);
    return bytes;
}

struct LinkTest : testing::Test {
    std::unique_ptr<qv::core::Workspace> workspace = recordingWorkspace(60999);
    // The pointer is taken before ownership moves into the link, and it stays valid only while
    // `link` holds the port.
    ScriptedPort* port = nullptr;
    std::unique_ptr<UnitLink> link;

    void SetUp() override
    {
        auto owned = std::make_unique<ScriptedPort>();
        port = owned.get();
        link = std::make_unique<UnitLink>(*workspace, std::move(owned));
    }

    // The reader purges once it runs; bytes fed before that are dropped.
    void waitForReader()
    {
        // Bytes fed before the count reaches two are dropped by the reader's purge.
        ASSERT_TRUE(waitUntil([&] { return port->purges.load() >= 2; }));
    }
};

TEST_F(LinkTest, readsWaitingBytesInChunksOfAtMost1024AndDecodesAllInOrder)
{
    ASSERT_TRUE(link->StartAcquisition(workspace->testControl));
    waitForReader();
    port->feed(frames(750)); // 3000 bytes
    ASSERT_TRUE(waitUntil([&] { return workspace->testControl.storedCount.load() == 750; }));
    link->StopAcquisition();

    // 750 frames of 4 bytes are 3000 bytes: 1024 + 1024 + 952. Every read is capped at 1024 even
    // when all 3000 are waiting.
    EXPECT_EQ(port->reads(), (std::vector<int> { 1024, 1024, 952 }));
    const auto& samples = workspace->record.samples;
    for (int i = 0; i < 750; ++i) {
        ASSERT_EQ(samples.force(0)[i], i);
        ASSERT_EQ(samples.speed(0)[i], 4095 - i);
    }
    EXPECT_EQ(link->framingErrors(), 0);
}

TEST_F(LinkTest, startResetsTheBlockAndArmsTheTriggerOnRequest)
{
    auto& block = workspace->testControl;
    // These stale values show that the start resets the block.
    block.storedCount = 17;
    block.stopped = 1;
    block.triggerRequest = 1;
    ASSERT_TRUE(link->StartAcquisition(block));
    EXPECT_EQ(block.storedCount.load(), 0);
    EXPECT_EQ(block.stopped.load(), 0);
    EXPECT_EQ(block.triggerArmed.load(), 1);
    EXPECT_TRUE(link->acquisitionActive());
    EXPECT_EQ(port->opens.load(), 2); // probe, then open
}

TEST_F(LinkTest, secondStartIsRefusedAndLeavesTheFirstRunning)
{
    ASSERT_TRUE(link->StartAcquisition(workspace->testControl));
    waitForReader();
    workspace->checkControl.mode = qv::core::LiveMode;
    workspace->checkControl.stopped = 1;
    EXPECT_FALSE(link->StartAcquisition(workspace->checkControl));
    // The refused start leaves the second block's fields as they were.
    EXPECT_EQ(workspace->checkControl.stopped.load(), 1); // untouched

    port->feed(frames(10));
    ASSERT_TRUE(waitUntil([&] { return workspace->testControl.storedCount.load() == 10; }));
    // Pairs go only to the running block; the second block's live value stays 0.
    EXPECT_EQ(workspace->checkControl.liveForce.load(), 0);

    // Any caller's stop ends whatever is active.
    link->StopAcquisition();
    EXPECT_FALSE(link->acquisitionActive());
    EXPECT_FALSE(port->isOpen());
}

TEST_F(LinkTest, absentUnitFailsTheStartAndALaterStartSucceeds)
{
    port->present = false;
    EXPECT_FALSE(link->StartAcquisition(workspace->testControl));
    EXPECT_FALSE(link->acquisitionActive());
    EXPECT_FALSE(port->isOpen());

    port->present = true;
    EXPECT_TRUE(link->StartAcquisition(workspace->testControl));
    link->StopAcquisition();
}

TEST_F(LinkTest, stopIsHarmlessWhenNothingIsActiveOrTwice)
{
    // A stop with nothing active does nothing, and a start afterwards still works.
    link->StopAcquisition();
    ASSERT_TRUE(link->StartAcquisition(workspace->testControl));
    link->StopAcquisition();
    link->StopAcquisition();
    EXPECT_FALSE(link->acquisitionActive());
    EXPECT_TRUE(link->StartAcquisition(workspace->testControl));
}

TEST_F(LinkTest, decoderStateCarriesAcrossAcquisitions)
{
    const auto bytes = frames(1);
    ASSERT_TRUE(link->StartAcquisition(workspace->testControl));
    waitForReader();
    // Only the first two bytes of a frame are sent before the stop.
    port->feed({ bytes[0], bytes[1] });
    ASSERT_TRUE(waitUntil([&] { return port->bytesWaiting() == 0; }));
    link->StopAcquisition();

    // The count is reset so that waitForReader waits for the new reader's own purges.
    port->purges = 0;
    ASSERT_TRUE(link->StartAcquisition(workspace->testControl));
    waitForReader();
    port->feed({ bytes[2], bytes[3] });
    // One decoded frame from two halves sent in separate acquisitions shows that the decoder's
    // partial frame survives stop and start.
    ASSERT_TRUE(waitUntil([&] { return link->framesDecoded() == 1; }));
    link->StopAcquisition();
}

TEST_F(LinkTest, stopReturnsPromptlyWhenTheUnitIsSilent)
{
    ASSERT_TRUE(link->StartAcquisition(workspace->testControl));
    waitForReader(); // and waits for bytes that never come
    EXPECT_LT(timed([&] { link->StopAcquisition(); }), kStopLimit);
}

TEST_F(LinkTest, aPortThatCannotCountWhatWaitsIsTakenAsLostWithoutSpinning)
{
    ASSERT_TRUE(link->StartAcquisition(workspace->testControl));
    waitForReader();
    // The port now fails to report how many bytes wait, and the link must take that as a lost
    // unit.
    port->countLost = true;
    port->feed(frames(1));
    ASSERT_TRUE(waitUntil([&] { return link->unitLost(); }));
    // Queries counted after loss is detected show whether the reader keeps polling.
    const int before = port->countQueries.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // one query per wait bound, not thousands
    EXPECT_LE(port->countQueries.load() - before, 10);
    EXPECT_LT(timed([&] { link->StopAcquisition(); }), kStopLimit);
}

// A unit the reader can never catch up with: every wait finds a full read
// of frames carrying channel 1 at 100 and channel 2 at 200.
class FullSpeedPort : public qv::link::UnitPort {
public:
    FullSpeedPort()
    {
        const auto frame = qv::link::encodeFrame(100, 200);
        // `bytes_` repeats the same frame, so every read starts on a frame boundary and carries
        // 100 and 200.
        for (std::size_t i = 0; i < bytes_.size(); ++i)
            bytes_[i] = frame[i % frame.size()];
    }
    std::string name() const override { return "full speed"; }
    bool open(std::string_view) override { return true; }
    void close() override { }
    bool setLine() override { return true; }
    bool purge() override { return true; }
    bool setRts() override { return true; }
    bool setDtr() override { return true; }
    qv::link::WaitResult waitForData(std::chrono::milliseconds) override
    {
        return qv::link::WaitResult::DataWaiting;
    }
    // A full chunk always waits, so the reader never idles.
    int bytesWaiting() override { return UnitLink::kReadChunk; }
    int read(uint8_t* buffer, int count) override
    {
        std::copy_n(bytes_.begin(), count, buffer);
        return count;
    }

private:
    std::array<uint8_t, UnitLink::kReadChunk> bytes_;
};

// START while the reader records at full speed, as in a power test's first
// attempt: each new attempt counts from its own position 0, and only a full
// store stops it. Most STARTs come mid-attempt, every eighth the moment the
// store is full.
TEST(UnitLinkAttempts, startWhileTheReaderRecordsNeverMixesAttempts)
{
    constexpr int32_t kFull = qv::core::SampleStore::kChannelLength;
    // The port only ever sends 100 on channel 1, so a -7 found below the count can only be a pair
    // this attempt never stored.
    constexpr int32_t kStale = -7;
    auto workspace = recordingWorkspace(kFull);
    auto& block = workspace->testControl;
    auto& samples = workspace->record.samples;
    UnitLink link(*workspace, std::make_unique<FullSpeedPort>());
    ASSERT_TRUE(link.StartAcquisition(block));
    for (int attempt = 1; attempt <= 200; ++attempt) {
        SCOPED_TRACE(attempt);
        // Attempts alternate between slots 0 and 1.
        const int slot = attempt % 2;
        std::fill_n(samples.force(slot), kFull, kStale);
        link.startAttempt(block, slot);
        // Every eighth attempt waits for a full store. The others stop at 50 + (attempt * 37 %
        // 2000): attempt 1 gives 87, and attempt 60 gives 2220 % 2000 + 50 = 270.
        const int32_t target = attempt % 8 == 0 ? kFull : 50 + attempt * 37 % 2000;
        // Spinning, not sleeping or yielding: the next START must find the
        // reader running, in the middle of a pair.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (block.stopped.load(std::memory_order_acquire) == 0
            && block.storedCount.load(std::memory_order_acquire) < target) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit);
        }
        const bool stopped = block.stopped.load(std::memory_order_acquire) == 1;
        const int32_t count = block.storedCount.load(std::memory_order_acquire);
        if (stopped) {
            // A stop is only allowed once the store is full.
            ASSERT_EQ(count, kFull) << "stopped before the store was full";
        }
        // Every pair below the count must be 100; any -7 left in the slot means the count ran
        // ahead of what this attempt stored.
        ASSERT_EQ(std::count(samples.force(slot), samples.force(slot) + count, 100), count)
            << "pairs below the count that this attempt never stored";
    }
    link.StopAcquisition();
}

} // namespace
