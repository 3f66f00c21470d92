/*
 * Checks the Workspace's starting state, the layout of its sample stores, and how a force offset
 * is truncated to an integer.
 */
#include "core/Workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

using namespace qv::core;

TEST(Workspace, StartsEmptyWithDefaults)
{
    // Made on the heap; each of its three sample stores holds 4,880,000 bytes.
    auto ws = std::make_unique<Workspace>();
    const MeasurementRecord& r = ws->record;
    EXPECT_EQ(r.attemptCount.load(), 0);
    EXPECT_EQ(r.testIdle, 1);
    EXPECT_EQ(r.dataSaved, 1);
    EXPECT_EQ(r.resultsReady, 0);
    EXPECT_EQ(r.powerTest, 0);
    EXPECT_EQ(r.testDateTime, 0);
    EXPECT_EQ(r.bodyWeight, 0.0f);
    EXPECT_TRUE(
        std::all_of(r.sampleCount.begin(), r.sampleCount.end(), [](int32_t n) { return n == 0; }));
    // All three stores start zeroed across their whole length.
    for (const SampleStore* store :
        { &ws->record.samples, &ws->calibrationStore, &ws->weighingStore })
        EXPECT_TRUE(std::all_of(store->data(), store->data() + SampleStore::kTotalLength,
            [](int32_t v) { return v == 0; }));

    const CalibrationSet& c = ws->settings.currentCalibration;
    EXPECT_EQ(c, (CalibrationSet { 148.0f, 1.0f, 10, 50, 1.0f }));
    EXPECT_EQ(ws->settings.powerTestTime, 5);
    EXPECT_EQ(ws->subjectDetails.sex, -1);
}

TEST(Workspace, SlotLayout)
{
    auto ws = std::make_unique<Workspace>();
    SampleStore& s = ws->record.samples;
    // 4,880,000 bytes are 1,220,000 int32 values, that is ten slots of 122,000 each.
    EXPECT_EQ(SampleStore::kTotalLength * sizeof(int32_t), 4'880'000u);
    EXPECT_EQ(s.force(3) - s.data(), 3 * 122000);
    // Each slot holds its force samples first and its speed samples from its second half, 61,000
    // values in.
    EXPECT_EQ(s.speed(3) - s.data(), 3 * 122000 + 61000);
}

TEST(CalibrationSet, TruncatedForceOffset)
{
    // Truncation goes toward zero, so 148.9 gives 148 and -148.9 gives -148. A value outside
    // int32, such as 3.0e9, gives 0, as do NaN and infinity.
    const struct {
        float offset;
        int32_t expected;
    } cases[] = {
        { 148.9f, 148 },
        { -148.9f, -148 },
        { -0.5f, 0 },
        { 0.0f, 0 },
        { 3.0e9f, 0 },
        { -3.0e9f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { std::numeric_limits<float>::infinity(), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncatedForceOffset(c.offset), c.expected) << c.offset;
}
