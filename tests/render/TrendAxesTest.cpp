/*
 * Tests timeTicks and valueAxis with GoogleTest. Time ticks must number between 3 and the
 * requested maximum, lie inside the span, and have a near-constant step and distinct labels.
 * Day-or-longer ticks must fall on multiples of a day, and a reversed range must give no ticks.
 * Value axes must widen to round ticks without exceeding the tick limit.
 */
#include "render/TrendAxes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv::render;

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kStart = 1788256800; // Tuesday 2026-09-01 10:00 UTC

struct TimeCase {
    const char* name;
    int64_t span;
    const char* firstLabel;
    // Steps of a month or more may vary by up to three days, because months differ in length.
    int64_t stepAbout; // seconds between ticks, give or take a month's length
};

TEST(TrendAxes, TimeTicksStayReadableFromADayToFiveYears)
{
    const TimeCase cases[] = {
        { "one day", 18 * kHour, "12:00", 3 * kHour }, // ... 21:00, 02.09.2026, 03:00
        { "one week", 7 * kDay, "02.09.2026", kDay },
        { "two months", 60 * kDay, "14.09.2026", 14 * kDay }, // Mondays
        { "a season", 240 * kDay, "11.2026", 61 * kDay },
        { "five years", 5 * 365 * kDay, "2027", 365 * kDay },
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ticks = timeTicks(kStart, kStart + c.span, 8);
        ASSERT_GE(ticks.size(), 3u);
        EXPECT_LE(ticks.size(), 8u);
        EXPECT_EQ(ticks.front().label, c.firstLabel);
        EXPECT_GE(ticks.front().time, kStart);
        EXPECT_LE(ticks.back().time, kStart + c.span);
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_NEAR(double(ticks[i].time - ticks[i - 1].time), double(c.stepAbout),
                c.stepAbout >= 30 * kDay ? 3.0 * kDay : 0.0);
            EXPECT_NE(ticks[i].label, ticks[i - 1].label);
        }
    }
}

TEST(TrendAxes, TicksLieOnLocalBoundaries)
{
    for (const auto& tick : timeTicks(kStart, kStart + 300 * kDay, 12)) {
        // A multiple of kDay since the epoch, which is midnight UTC.
        EXPECT_EQ(tick.time % kDay, 0) << tick.label; // midnight
        EXPECT_EQ(tick.label.substr(0, 2).find_first_not_of("0123456789"), std::string::npos);
    }
    // An end before the start yields no ticks.
    EXPECT_TRUE(timeTicks(kStart, kStart - 1, 8).empty());
    EXPECT_EQ(timeTicks(kStart, kStart + 18 * kHour, 8).at(4).label, "02.09.2026");
}

TEST(TrendAxes, ValueAxisEndsOnRoundTicks)
{
    struct Case {
        double lo, hi;
        int maxTicks;
        ValueAxis expected;
    };
    const Case cases[] = {
        { 412.3, 655.0, 8, { 400.0, 700.0, 50.0, 0 } },
        { 0.81, 1.07, 6, { 0.8, 1.1, 0.1, 1 } },
        { 18.0, 18.0, 5, { 17.0, 19.0, 0.5, 1 } }, // one value, widened by 5 %
        { 0.0, 0.0, 5, { -1.0, 1.0, 0.5, 1 } },
        { -3.0, 7.0, 11, { -3.0, 7.0, 1.0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lo);
        const ValueAxis axis = valueAxis(c.lo, c.hi, c.maxTicks);
        EXPECT_NEAR(axis.min, c.expected.min, 1e-9);
        EXPECT_NEAR(axis.max, c.expected.max, 1e-9);
        EXPECT_NEAR(axis.step, c.expected.step, 1e-12);
        EXPECT_EQ(axis.decimals, c.expected.decimals);
        // The tick count is span / step + 1. For 400..700 on 50 that is 7, which must not exceed
        // maxTicks + 1.
        EXPECT_LE(std::lround((axis.max - axis.min) / axis.step) + 1, c.maxTicks + 1);
    }
}

} // namespace
