/*
 * Tests the link path from bytes to stored samples. DecodeByte and DecodeBytes feed a FrameDecoder
 * whose complete frames end up as pairs in the acquisition block, and RouteSample stores one force
 * and speed pair according to the block's mode. Each test builds a Fixture whose block points at
 * the calibration store. Decoder tests require the batched path to match byte-by-byte decoding at
 * any read boundary. Router tests cover offset, trigger, budget, the position cap, live mode and
 * dropped pairs.
 */
#include "link/FrameDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using qv::core::AcquisitionControl;
using qv::core::Workspace;
using qv::link::DecodeByte;
using qv::link::FrameDecoder;
using qv::link::RouteSample;

namespace {

using Pair = std::pair<int32_t, int32_t>;

// A capture block that stores everything into slot 0 of the calibration store.
struct Fixture {
    // Declared before block, so the workspace exists when the reference to its calibrationControl
    // is bound; members initialise in declaration order.
    std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
    AcquisitionControl& block = workspace->calibrationControl;

    // Defaults to capture mode with budget 60999. attemptCount selects the slot, so 0 keeps pairs
    // in slot 0, where stored() reads them.
    explicit Fixture(int32_t mode = qv::core::CaptureMode, int32_t budget = 60999)
    {
        block.mode = mode;
        block.budget = budget;
        block.store = &workspace->calibrationStore;
        workspace->record.attemptCount = 0;
    }

    std::vector<Pair> stored() const
    {
        std::vector<Pair> pairs;
        for (int i = 0; i < block.storedCount.load(); ++i)
            pairs.emplace_back(block.store->force(0)[i], block.store->speed(0)[i]);
        return pairs;
    }
};

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<Pair> pairs;
};

// gtest prints a failing parameter through PrintTo, so the case shows by name rather than as raw
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DecodeTable : public testing::TestWithParam<DecodeCase> { };

// The batched run splits the bytes into two DecodeBytes calls at every offset, including an empty
// call at either end. Both runs must store the same pairs, end at the same position and count the
// same framing errors.
TEST_P(DecodeTable, yieldsExactlyTheCompleteFrames)
{
    Fixture f;
    FrameDecoder decoder;
    for (uint8_t b : GetParam().bytes)
        DecodeByte(decoder, *f.workspace, f.block, b);
    EXPECT_EQ(f.stored(), GetParam().pairs);

    // The reader's batched loop gives the same, wherever a read ends.
    const auto& bytes = GetParam().bytes;
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        Fixture g;
        FrameDecoder batched;
        qv::link::DecodeBytes(batched, *g.workspace, g.block, bytes.data(), split);
        qv::link::DecodeBytes(
            batched, *g.workspace, g.block, bytes.data() + split, bytes.size() - split);
        EXPECT_EQ(g.stored(), GetParam().pairs) << "split at " << split;
        EXPECT_EQ(batched.position, decoder.position);
        EXPECT_EQ(batched.framingErrors.load(), decoder.framingErrors.load());
    }
}

// Cases cover plain and extreme frames, wrong bytes after a frame start, garbage before frames, a
// lost byte in a run of frames, and a frame cut short; each broken frame here stores nothing.
INSTANTIATE_TEST_SUITE_P(Frames, DecodeTable,
    testing::Values(DecodeCase { "plain", { 0x01, 0xC2, 0x43, 0x84 }, { { 66, 196 } } },
        DecodeCase { "largest", { 0x3F, 0xFF, 0x7F, 0xBF }, { { 4095, 4095 } } },
        DecodeCase { "smallest", { 0x00, 0xC0, 0x40, 0x80 }, { { 0, 0 } } },
        DecodeCase { "wrongMarkerAtPositionOne", { 0x01, 0x02, 0xC2, 0x43, 0x84 }, {} },
        DecodeCase { "droppedStartIsNoNewStart", { 0x01, 0x00, 0xC2, 0x43, 0x84 }, {} },
        DecodeCase { "resyncAfterGarbage",
            { 0xFF, 0x81, 0x01, 0xC2, 0x43, 0x84, 0x3F, 0xFF, 0x7F, 0xBF },
            { { 66, 196 }, { 4095, 4095 } } },
        DecodeCase { "lostByteCostsAtMostTwoFrames",
            { 0x01, 0xC2, 0x84, 0x01, 0xC2, 0x43, 0x84, 0x02, 0xC3, 0x44, 0x85 },
            { { 66, 196 }, { 131, 261 } } },
        DecodeCase { "truncatedFrame", { 0x01, 0xC2, 0x43 }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// The frame begun in the first loop is completed by the second, so decoder state survives between
// calls.
TEST(FrameDecoder, stateCarriesAcrossCallsAndCountsRepairs)
{
    Fixture f;
    FrameDecoder decoder;
    for (uint8_t b : { 0x01, 0xC2 })
        DecodeByte(decoder, *f.workspace, f.block, b);
    EXPECT_EQ(decoder.position, 2);
    for (uint8_t b : { 0x43, 0x84, 0x43, 0x43, 0x01, 0xC2, 0x43, 0x84 })
        DecodeByte(decoder, *f.workspace, f.block, b);
    EXPECT_EQ(f.block.storedCount.load(), 2);
    EXPECT_EQ(decoder.framesDecoded.load(), 2);
    EXPECT_EQ(decoder.framingErrors.load(), 1); // one run of two dropped bytes
}

// Whole frames taken in one step against the byte-by-byte decoder: a long
// stream with lost, doubled and garbage bytes, read in pieces of every size
// from 1 to 13 bytes, odd ones included.
TEST(FrameDecoder, noisyStreamInAnyReads)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 4000; ++i) {
        for (uint8_t b : qv::link::encodeFrame(int32_t(random() % 4096), int32_t(random() % 4096)))
            bytes.push_back(b);
        // Each frame has a one-in-sixteen chance each of losing its last byte, gaining a copy of
        // it, or gaining a random byte.
        switch (random() % 16) {
        case 0:
            bytes.pop_back();
            break;
        case 1:
            bytes.push_back(bytes.back());
            break;
        case 2:
            bytes.push_back(uint8_t(random()));
            break;
        default:
            break;
        }
    }
    bytes.push_back(0x01); // ends inside a frame

    Fixture plain;
    FrameDecoder one;
    for (uint8_t b : bytes)
        DecodeByte(one, *plain.workspace, plain.block, b);
    // Over 100 framing errors shows the noise actually reached the decoder.
    ASSERT_GT(one.framingErrors.load(), 100);

    // Each piece size puts read ends at different offsets in the frames, and sizes above four pass
    // several frames in one call.
    for (std::size_t piece = 1; piece <= 13; ++piece) {
        SCOPED_TRACE(piece);
        Fixture f;
        FrameDecoder batched;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            qv::link::DecodeBytes(batched, *f.workspace, f.block, bytes.data() + at,
                std::min(piece, bytes.size() - at));
        EXPECT_EQ(f.stored(), plain.stored());
        EXPECT_EQ(batched.position, one.position);
        // only the bytes of the frame under way count
        for (int32_t k = 0; k < one.position; ++k)
            EXPECT_EQ(batched.payload[std::size_t(k)], one.payload[std::size_t(k)]);
        EXPECT_EQ(batched.resynchronising, one.resynchronising);
        EXPECT_EQ(batched.framesDecoded.load(), one.framesDecoded.load());
        EXPECT_EQ(batched.framingErrors.load(), one.framingErrors.load());
    }
}

// 100 - 148 stores -48 while the speed stays 300.
TEST(SampleRouter, offsetIsTakenOffChannelOneOnly)
{
    Fixture f;
    f.block.offset = 148;
    RouteSample(*f.workspace, f.block, 100, 300);
    EXPECT_EQ(f.stored(), (std::vector<Pair> { { -48, 300 } }));
}

// Budget 40 stores positions 0 to 40, which is 41 pairs. The 42nd call sets stopped and stores
// nothing, so position 41 stays 0.
TEST(SampleRouter, budgetStoresBudgetPlusOnePairsThenStops)
{
    Fixture f(qv::core::CaptureMode, 40);
    for (int i = 0; i < 41; ++i)
        RouteSample(*f.workspace, f.block, i, i);
    EXPECT_EQ(f.block.storedCount.load(), 41);
    EXPECT_EQ(f.block.stopped.load(), 0);
    RouteSample(*f.workspace, f.block, 99, 99);
    EXPECT_EQ(f.block.storedCount.load(), 41);
    EXPECT_EQ(f.block.stopped.load(), 1);
    EXPECT_EQ(f.block.store->force(0)[40], 40);
    EXPECT_EQ(f.block.store->force(0)[41], 0);
}

// With a budget far past the cap, positions 0 to 60999 hold 61000 pairs and the next call stops.
// attemptCount 9 is a slot that record mode accepts.
TEST(SampleRouter, neverStoresPastPosition60999WhateverTheBudget)
{
    Fixture f(qv::core::RecordMode, 1'000'000);
    f.workspace->record.attemptCount = 9;
    for (int i = 0; i < 61000; ++i)
        RouteSample(*f.workspace, f.block, 1, 2);
    EXPECT_EQ(f.block.storedCount.load(), 61000);
    EXPECT_EQ(f.block.stopped.load(), 0);
    RouteSample(*f.workspace, f.block, 1, 2);
    EXPECT_EQ(f.block.stopped.load(), 1);
    EXPECT_EQ(f.block.storedCount.load(), 61000);
}

// The trigger compares (raw - offset) x forceFactor with startForce. 124 gives 48 and stays armed;
// 125 gives 50, which fires and disarms without storing. Stored values are unscaled, so 126 stores
// 26.
TEST(SampleRouter, triggerHoldsBackUntilStartForceAndSkipsTheFiringPair)
{
    Fixture f(qv::core::RecordMode);
    f.workspace->settings.currentCalibration.forceFactor = 2.0f;
    f.block.offset = 100;
    f.block.startForce = 50;
    f.block.triggerArmed = 1;

    RouteSample(*f.workspace, f.block, 124, 1); // 48 N
    EXPECT_EQ(f.block.triggerArmed.load(), 1);
    RouteSample(*f.workspace, f.block, 125, 2); // 50 N fires, not stored
    EXPECT_EQ(f.block.triggerArmed.load(), 0);
    EXPECT_EQ(f.block.storedCount.load(), 0);
    RouteSample(*f.workspace, f.block, 126, 3);
    EXPECT_EQ(f.stored(), (std::vector<Pair> { { 26, 3 } }));
}

// Truncation toward zero turns 49.95 into 49, below 50. With 3.0e38 the product exceeds both float
// and int32 range, yet the trigger still fires.
TEST(SampleRouter, triggerTruncatesTowardZeroAndSurvivesHugeFactors)
{
    Fixture f(qv::core::RecordMode);
    f.block.startForce = 50;
    f.block.triggerArmed = 1;
    f.workspace->settings.currentCalibration.forceFactor = 0.999f; // 50 x 0.999 = 49.95
    RouteSample(*f.workspace, f.block, 50, 0);
    EXPECT_EQ(f.block.triggerArmed.load(), 1);
    f.workspace->settings.currentCalibration.forceFactor = 3.0e38f;
    RouteSample(*f.workspace, f.block, 4095, 0);
    EXPECT_EQ(f.block.triggerArmed.load(), 0);
}

// Keeps only the last pair, 648 - 148 = 500 and 300, stores nothing, and never stops even past
// 61000 calls.
TEST(SampleRouter, liveModeKeepsTheLatestPairAndNeverStops)
{
    Fixture f(qv::core::LiveMode);
    f.block.offset = 148;
    for (int i = 0; i < 70000; ++i)
        RouteSample(*f.workspace, f.block, 648, 300);
    EXPECT_EQ(f.block.liveForce.load(), 500);
    EXPECT_EQ(f.block.liveSpeed.load(), 300);
    EXPECT_EQ(f.block.storedCount.load(), 0);
    EXPECT_EQ(f.block.stopped.load(), 0);
}

// Slots -1 and 10 are refused, mode 3 is unknown, and a stopped block takes nothing; none stores a
// pair or changes stopped.
TEST(SampleRouter, dropsPairsItMustNotStore)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t slot;
        int32_t stopped;
    };
    for (const Case& c : { Case { "slotBelowZero", 2, -1, 0 }, Case { "slotTen", 2, 10, 0 },
             Case { "unknownMode", 3, 0, 0 }, Case { "stopped", 1, 0, 1 } }) {
        SCOPED_TRACE(c.name);
        Fixture f(c.mode);
        f.workspace->record.attemptCount = c.slot;
        f.block.stopped = c.stopped;
        RouteSample(*f.workspace, f.block, 7, 8);
        EXPECT_EQ(f.block.storedCount.load(), 0);
        EXPECT_EQ(f.block.stopped.load(), c.stopped);
    }
}

// 4095 minus the smallest int32 overflows 32 bits, and the stored force saturates at the largest
// int32.
TEST(SampleRouter, extremeOffsetDoesNotOverflow)
{
    Fixture f;
    f.block.offset = std::numeric_limits<int32_t>::min();
    RouteSample(*f.workspace, f.block, 4095, 0);
    EXPECT_EQ(f.block.store->force(0)[0], std::numeric_limits<int32_t>::max());
}

} // namespace
