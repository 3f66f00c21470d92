#include "results/SignalConversion.h"

#include "core/Workspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace qv::core;
using namespace qv::results;

namespace {

struct Conversion {
    int32_t force, speed;
    float forceFactor, speedFactor;
    float newtons, kmh, watts;
};

class SignalConversion : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    MeasurementRecord& record = ws->record;

    void setSample(int attempt, int32_t index, int32_t force, int32_t speed)
    {
        record.samples.force(attempt)[index] = force;
        record.samples.speed(attempt)[index] = speed;
    }
};

} // namespace

TEST_F(SignalConversion, OneSampleInEachQuantity)
{
    const Conversion cases[] = {
        // half rounds up, a third rounds down
        { 0, 3, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f },
        { 0, 2, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f },
        // power uses the unrounded speed and the float constant
        { 100, 10, 2.0f, 360.0f, 200.0f, 36.0f, 1999.9943f },
        { -50, 7, 1.5f, 100.0f, -75.0f, 14.0f, -297.61819f },
        // a speed channel of 0 shows 0 rather than infinity
        { 100, 0, 2.0f, 360.0f, 200.0f, 0.0f, 0.0f },
        { 4095, 1, 0.1f, 1.0f, 409.5f, 1.0f, 113.74968f },
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(testing::Message() << "F=" << c.force << " P=" << c.speed);
        record.testCalibration.forceFactor = c.forceFactor;
        record.testCalibration.speedFactor = c.speedFactor;
        setSample(2, 17, c.force, c.speed);
        EXPECT_FLOAT_EQ(convertSample(record, 17, Quantity::Force, 2), c.newtons);
        EXPECT_EQ(convertSample(record, 17, Quantity::Speed, 2), c.kmh);
        EXPECT_FLOAT_EQ(convertSample(record, 17, Quantity::Power, 2), c.watts);
        EXPECT_EQ(convertSample(record, 17, static_cast<Quantity>(3), 2), 0.0f);
    }
}

// A run converted at once is the same as its samples one by one, in every
// quantity and with a speed channel of 0 inside.
TEST_F(SignalConversion, RunOfSamplesAsOneByOne)
{
    record.testCalibration = { 148.0f, 0.981f, 10, 50, 6000.0f };
    for (int32_t i = 0; i < 64; ++i)
        setSample(4, i, 500 + 37 * i, i == 9 ? 0 : 200 + 11 * i);
    for (const Quantity quantity : { Quantity::Force, Quantity::Speed, Quantity::Power }) {
        std::vector<float> run(40);
        convertSamples(record, 4, quantity, 5, run);
        for (int32_t i = 0; i < 40; ++i)
            EXPECT_EQ(run[std::size_t(i)], convertSample(record, 5 + i, quantity, 4)) << i;
    }
}

TEST_F(SignalConversion, PowerIsRoundedOnceToFloat)
{
    record.testCalibration = { 0.0f, 2.0f, 10, 50, 360.0f };
    setSample(0, 0, 100, 10);
    // 200 N x 36 km/h x 0.277777f, not 2000 and not a float product chain
    EXPECT_EQ(convertSample(record, 0, Quantity::Power, 0), 1999.9943f);
    EXPECT_NE(convertSample(record, 0, Quantity::Power, 0), 2000.0f);
}

TEST_F(SignalConversion, AttemptResults)
{
    record.testCalibration = { 0.0f, 2.0f, 10, 50, 360.0f };
    record.attemptCount = 3;
    // attempt 0: four samples, speed taken from index 5 beyond the count
    for (int32_t i = 0; i < 6; ++i)
        setSample(0, i, 10 * (i + 1), i == 5 ? 40 : 10);
    record.sampleCount[0] = 4;
    // attempt 1: empty
    record.sampleCount[1] = 0;
    record.attemptResults[1] = { 9.0f, 9.0f, 9.0f };
    // attempt 2: negative count
    record.sampleCount[2] = -1;
    // attempt 3 is beyond attemptCount and keeps its results
    record.attemptResults[3] = { 7.0f, 7.0f, 7.0f };

    computeAttemptResults(record);

    // forces 20, 40, 60, 80 N; power = F x 36 x 0.277777
    EXPECT_FLOAT_EQ(record.attemptResults[0][0], 50.0f);
    EXPECT_EQ(record.attemptResults[0][1], 9.0f); // 360 / 40
    float powerSum = 0.0f;
    for (int32_t i = 0; i < 4; ++i)
        powerSum += convertSample(record, i, Quantity::Power, 0);
    EXPECT_EQ(record.attemptResults[0][2], powerSum / 4.0f);
    EXPECT_EQ(record.attemptResults[1], (AttemptResult { 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ(record.attemptResults[2], (AttemptResult { 0.0f, 0.0f, 0.0f }));
    EXPECT_EQ(record.attemptResults[3], (AttemptResult { 7.0f, 7.0f, 7.0f }));
}

TEST_F(SignalConversion, IntervalMeansRows)
{
    record.testCalibration = { 0.0f, 1.0f, 10, 50, 100.0f };
    for (int32_t i = 0; i < 2500; ++i)
        setSample(1, i, i % 10, i < 1000 ? 10 : 20); // 10 km/h, then 5 km/h
    record.sampleCount[1] = 2500;

    struct Case {
        int32_t length;
        std::vector<std::pair<int32_t, int32_t>> labels;
    };
    const Case cases[] = {
        { 1000, { { 1, 1000 }, { 1001, 2000 }, { 2001, 2500 } } }, { 2500, { { 1, 2500 } } },
        { 99999, { { 1, 2500 } } }, { 0, {} }, // counts as 1: checked by size below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const auto rows = computeIntervalMeans(record, 1, c.length);
        if (c.length == 0) {
            ASSERT_EQ(rows.size(), 2500u);
            EXPECT_EQ(
                rows[2499], (IntervalRow { 2500, 2500, 9.0f, 5.0f, 9.0f * 5.0f * 0.277777f }));
            continue;
        }
        ASSERT_EQ(rows.size(), c.labels.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].firstSample, c.labels[k].first);
            EXPECT_EQ(rows[k].lastSample, c.labels[k].second);
        }
    }

    const auto rows = computeIntervalMeans(record, 1, 1000);
    EXPECT_FLOAT_EQ(rows[0].force, 4.5f);
    EXPECT_FLOAT_EQ(rows[0].speed, 10.0f);
    EXPECT_FLOAT_EQ(rows[1].speed, 5.0f);
    // the last row is averaged over its own 500 samples
    EXPECT_FLOAT_EQ(rows[2].force, 4.5f);
    EXPECT_NEAR(rows[2].power, 4.5f * 5.0f * 0.277777f, 1e-4f);
}

TEST_F(SignalConversion, IntervalMeansOfNothing)
{
    record.sampleCount[0] = 0;
    record.sampleCount[1] = -1;
    EXPECT_TRUE(computeIntervalMeans(record, 0, 1).empty());
    EXPECT_TRUE(computeIntervalMeans(record, 1, 1).empty());
    record.sampleCount[2] = 5;
    EXPECT_TRUE(computeIntervalMeans(record, 10, 1).empty());
    EXPECT_TRUE(computeIntervalMeans(record, -1, 1).empty());
}

TEST_F(SignalConversion, IntervalSumsAreFloat)
{
    // 3 samples of 0.1 N: a float sum differs from the exact mean.
    record.testCalibration = { 0.0f, 0.1f, 10, 50, 1.0f };
    for (int32_t i = 0; i < 3; ++i)
        setSample(0, i, 1, 1);
    record.sampleCount[0] = 3;
    const auto rows = computeIntervalMeans(record, 0, 3);
    ASSERT_EQ(rows.size(), 1u);
    const float sum = 0.1f + 0.1f + 0.1f;
    EXPECT_EQ(rows[0].force, sum / 3.0f);
}
