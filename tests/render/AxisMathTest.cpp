/*
 * Tests tick placement, time axis steps, value-to-pixel mapping and clamping, including empty,
 * reversed and extreme ranges.
 */
#include "render/AxisMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qv::render;

struct TickCase {
    int32_t min, max, step;
    std::vector<int64_t> expected;
};

TEST(AxisMath, SideAxisTicksFollowTheSettings)
{
    // Step 0 means a tenth of the range, 1000 / 10 = 100, held at 1 when the tenth is 0; ticks
    // stop at the last one not past max, so step 400 ends at 900, and a reversed range gives none.
    const TickCase cases[] = {
        { 0, 1000, 200, { 0, 200, 400, 600, 800, 1000 } },
        { 0, 5, 1, { 0, 1, 2, 3, 4, 5 } },
        { 0, 1000, 0, { 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 } },
        { 100, 1000, 300, { 100, 400, 700, 1000 } },
        { 100, 1000, 400, { 100, 500, 900 } },
        { 1000, 100, 200, {} },
        // range below 10 with step 0: a tenth is 0, kept at 1
        { 0, 5, 0, { 0, 1, 2, 3, 4, 5 } },
        // empty range: one tick, no endless loop
        { 300, 300, 0, { 300 } },
        { -200, 1000, 200, { -200, 0, 200, 400, 600, 800, 1000 } },
    };
    for (const TickCase& c : cases)
        EXPECT_EQ(tickValues(c.min, c.max, sideAxisStep(c.min, c.max, c.step)), c.expected)
            << c.min << " " << c.max << " " << c.step;
}

TEST(AxisMath, TimeAxisStepIsATenthAtLeastOne)
{
    EXPECT_EQ(timeAxisStep(0, 10000), 1000);
    EXPECT_EQ(timeAxisStep(1000, 3000), 200);
    EXPECT_EQ(timeAxisStep(0, 5), 1);
    EXPECT_EQ(timeAxisStep(0, 0), 1);
    EXPECT_EQ(timeAxisStep(10, 0), 1);
    EXPECT_EQ(tickValues(0, 5, timeAxisStep(0, 5)), (std::vector<int64_t> { 0, 1, 2, 3, 4, 5 }));
}

TEST(AxisMath, ExtremeRangesStayBounded)
{
    // A step of 1 over the full int32 range would give billions of ticks; the list is cut at
    // kMaxTicks.
    const auto ticks = tickValues(INT32_MIN, INT32_MAX, sideAxisStep(INT32_MIN, INT32_MAX, 1));
    EXPECT_EQ(int(ticks.size()), kMaxTicks);
    // A tenth of 4294967295 is 429496729, below INT32_MAX, so the step is that tenth.
    EXPECT_EQ(sideAxisStep(INT32_MIN, INT32_MAX, 0),
        (int64_t { INT32_MAX } - INT32_MIN) / 10 > INT32_MAX
            ? INT32_MAX
            : int32_t((int64_t { INT32_MAX } - INT32_MIN) / 10));
    EXPECT_EQ(
        timeAxisStep(INT32_MIN, INT32_MAX), int32_t((int64_t { INT32_MAX } - INT32_MIN) / 10));
}

TEST(AxisMath, MappingTruncatesTowardZero)
{
    // 620 pixels over 10000 gives 0.062; 60 + 5000 × 0.062 = 370, and 60 + 10000 × 0.062 = 680.
    const double pps = scaleFactor(620, 0, 10000);
    EXPECT_DOUBLE_EQ(pps, 0.062);
    EXPECT_EQ(mapX(60, 5000, 0, pps), 370);
    EXPECT_EQ(mapX(60, 10000, 0, pps), 680);
    const double ppy = scaleFactor(200, 0, 1000);
    // Y grows downward: 350 − 500 × 0.2 = 250.
    EXPECT_EQ(mapY(350, 500.0, 0, ppy), 250);
    EXPECT_EQ(mapY(350, 1.0, 0, ppy), 350); // 0.2 truncated
    // paper: bottom - top negative, values still rise upward
    const double paper = scaleFactor(-500, 0, 1000);
    // −1050 − 1000 × (−0.5) = −550.
    EXPECT_EQ(mapY(-1050, 1000.0, 0, paper), -550);
    // zero of a -200..1000 axis at one sixth of the height
    EXPECT_EQ(mapY(350, 0.0, -200, scaleFactor(200, -200, 1000)), 317);
}

TEST(AxisMath, EmptyRangesDivideByNothing)
{
    // A zero-width range gives a factor of 0, so mapping returns the origin unchanged.
    EXPECT_EQ(scaleFactor(620, 500, 500), 0.0);
    EXPECT_EQ(mapX(60, 500, 500, 0.0), 60);
    EXPECT_EQ(mapY(350, 7.0, 7, 0.0), 350);
}

TEST(AxisMath, ClampingLimitsToTheAxis)
{
    EXPECT_EQ(clampToAxis(1500.0f, 0, 1000), 1000.0f);
    EXPECT_EQ(clampToAxis(-20.0f, 0, 1000), 0.0f);
    // Infinity clamps to the maximum and NaN to the minimum.
    EXPECT_EQ(clampToAxis(std::numeric_limits<float>::infinity(), 0, 5), 5.0f);
    EXPECT_EQ(clampToAxis(std::nanf(""), 0, 5), 0.0f);
    // min above max: the maximum first, then the minimum wins
    EXPECT_EQ(clampToAxis(50.0f, 100, 10), 100.0f);
}
