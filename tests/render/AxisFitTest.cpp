/*
 * Tests the choice of readable axis steps and ranges, and the value range taken from a slice of an
 * attempt's stored samples.
 */
#include "render/AxisFit.h"

#include "core/GraphSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace qv::render;

TEST(AxisFit, StepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    // The rough value is rounded down to 1, 2 or 5 times a power of ten, so 236.8 gives 200 and
    // 942.2 gives 500; anything below 2, and NaN, gives 1.
    const std::pair<double, int32_t> cases[] = { { -3.0, 1 }, { 0.0, 1 }, { 0.6, 1 }, { 1.9, 1 },
        { 2.0, 2 }, { 3.6, 2 }, { 4.99, 2 }, { 5.0, 5 }, { 9.9, 5 }, { 10.0, 10 }, { 236.8, 200 },
        { 942.2, 500 }, { 1000.0, 1000 }, { 4e8, 200000000 },
        { std::numeric_limits<double>::quiet_NaN(), 1 } };
    for (const auto& [rough, step] : cases)
        EXPECT_EQ(readableStep(rough), step) << rough;
}

TEST(AxisFit, AxesHoldTheValuesAndZeroOnWholeSteps)
{
    struct Case {
        double low, high;
        AxisFit axis;
    };
    // For -35 to 1184 the step is 200 and the axis runs -200 to 1200, seven steps; values beyond
    // ±1e9 are held there, and a NaN low end acts as 0.
    const Case cases[] = {
        // a belt at 18 km/h, a force test's pushes, a power test's
        { 18.0, 18.0, { 0, 18, 2 } },
        { 0.0, 29.4, { 0, 30, 5 } },
        { -35.0, 1184.0, { -200, 1200, 200 } },
        { 0.0, 4711.0, { 0, 5000, 500 } },
        // below zero only
        { -430.0, -12.0, { -450, 0, 50 } },
        // a flat empty plate: one step above zero
        { 0.0, 0.0, { 0, 1, 1 } },
        { 0.4, 0.6, { 0, 1, 1 } },
        // held to what an axis stores
        { -1e12, 1e12, { -1000000000, 1000000000, 200000000 } },
        { std::numeric_limits<double>::quiet_NaN(), 7.0, { 0, 7, 1 } },
    };
    for (const Case& c : cases) {
        const AxisFit got = fitAxis(c.low, c.high);
        EXPECT_EQ(got, c.axis) << c.low << " .. " << c.high << ": " << got.min << " " << got.max
                               << " " << got.step;
        // Every fitted axis must be a whole number of steps, and at most twelve.
        const int steps = (got.max - got.min) / got.step;
        EXPECT_EQ((got.max - got.min) % got.step, 0);
        EXPECT_LE(steps, 12);
    }
}

TEST(AxisFit, RangeOfTheSamplesShown)
{
    auto record = std::make_unique<qv::core::MeasurementRecord>();
    record->testCalibration.forceFactor = 1.0f;
    // The count is the last index, so samples 0 to 4 belong to attempt 1.
    record->sampleCount[1] = 4;
    const int32_t forces[] = { 100, -20, 1184, 300, 50 };
    for (int32_t i = 0; i < 5; ++i)
        record->samples.force(1)[i] = forces[i];

    struct Case {
        int32_t from, to;
        std::optional<ValueRange> range;
    };
    // An end past the last sample is cut to it; a start past it, or a start after the end, gives
    // no range.
    const Case cases[] = {
        { 0, 4, ValueRange { -20.0, 1184.0 } },
        { 3, 4, ValueRange { 50.0, 300.0 } },
        // past the attempt's samples: up to its last one
        { 3, 9000, ValueRange { 50.0, 300.0 } },
        { 5, 9000, std::nullopt },
        { 2, 1, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto got = quantityRange(*record, 1, qv::core::Force, c.from, c.to);
        ASSERT_EQ(got.has_value(), c.range.has_value()) << c.from << " " << c.to;
        if (got) {
            EXPECT_DOUBLE_EQ(got->low, c.range->low);
            EXPECT_DOUBLE_EQ(got->high, c.range->high);
        }
    }
    // Slot 10 gives no range.
    EXPECT_FALSE(quantityRange(*record, 10, qv::core::Force, 0, 4));
}
