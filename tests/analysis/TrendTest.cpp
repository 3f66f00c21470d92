/*
 * Checks computeTrend and the figure names. Each attempt holding the figure becomes a point, and
 * points are grouped by day with the best, the mean, the count and the best point's index. The
 * spread pools the variation within days. figureNamed and figureName map figures to history column
 * headers. figureValue must agree with the number historyCells shows.
 */
#include "analysis/Trend.h"
#include "analysis/HistoryTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv::analysis;

namespace {

constexpr int32_t kDay = 86400;
constexpr int32_t kMorning = 1788256800; // 2026-09-01 10:00 UTC

// Rows differ only in time, file, attempt, power and stroke rate; the other result values are
// fixed.
HistoryRow row(int32_t testDateTime, const char* file, int32_t attempt, float power,
    std::optional<double> strokeRate = 60.0)
{
    HistoryRow r;
    r.testDateTime = testDateTime;
    r.file = file;
    r.attempt = attempt;
    r.figures.result = { 700.0f, 18.0f, power };
    r.figures.pushes.strokeRate = strokeRate;
    return r;
}

TEST(Trend, DayBestAndPooledSpreadOfAKnownTable)
{
    const std::vector<HistoryRow> rows {
        row(kMorning, "a.qvd", 1, 10.0f),
        row(kMorning, "a.qvd", 2, 14.0f),
        row(kMorning + 5 * 3600, "b.qvd", 1, 12.0f), // the same day, afternoon
        row(kMorning + 14 * kDay, "c.qvd", 1, 20.0f),
        row(kMorning + 40 * kDay, "d.qvd", 1, 19.0f),
        row(kMorning + 40 * kDay, "d.qvd", 2, 15.0f),
    };
    // The afternoon row joins the morning's day, so points fall into three days. The first day's
    // best is 14 at point 1, with a mean of (10 + 14 + 12) / 3 = 12.
    const Trend trend = computeTrend(rows, HistoryFigure::Power);

    ASSERT_EQ(trend.points.size(), 6u);
    EXPECT_EQ(trend.points[2].file, "b.qvd");
    EXPECT_EQ(trend.points[5].attempt, 2);
    EXPECT_DOUBLE_EQ(trend.points[5].value, 15.0);
    ASSERT_EQ(trend.days.size(), 3u);
    struct Day {
        double best, mean;
        int32_t attempts;
        std::size_t bestPoint;
    };
    const Day days[] = { { 14, 12, 3, 1 }, { 20, 20, 1, 3 }, { 19, 17, 2, 4 } };
    for (std::size_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        EXPECT_DOUBLE_EQ(trend.days[d].best, days[d].best);
        EXPECT_DOUBLE_EQ(trend.days[d].mean, days[d].mean);
        EXPECT_EQ(trend.days[d].attempts, days[d].attempts);
        EXPECT_EQ(trend.days[d].bestPoint, days[d].bestPoint);
        EXPECT_EQ(trend.days[d].testDateTime, trend.points[days[d].bestPoint].testDateTime);
    }
    // (4 + 4 + 0) + 0 + (4 + 4) over (2 + 0 + 1)
    ASSERT_TRUE(trend.spread);
    // The denominator is each day's attempts less one, so a single-attempt day adds nothing to it.
    EXPECT_DOUBLE_EQ(*trend.spread, std::sqrt(16.0 / 3.0));
}

TEST(Trend, AttemptsWithoutTheFigureAreLeftOut)
{
    const std::vector<HistoryRow> rows {
        row(kMorning, "a.qvd", 1, 10.0f, 58.0),
        row(kMorning, "a.qvd", 2, 10.0f, std::nullopt),
        row(kMorning + kDay, "b.qvd", 1, 10.0f, 61.0),
    };
    // The attempt without a stroke rate is dropped, leaving one point on each day, so no day has
    // two attempts.
    const Trend trend = computeTrend(rows, HistoryFigure::StrokeRate);
    ASSERT_EQ(trend.points.size(), 2u);
    EXPECT_EQ(trend.days.size(), 2u);
    EXPECT_FALSE(trend.spread); // no day with two attempts
    // No rows give no spread.
    EXPECT_FALSE(computeTrend({}, HistoryFigure::Power).spread);
}

TEST(Trend, FiguresAreNamedAsTheirColumns)
{
    // Names must match a column header exactly, case included. Attempt is a column but not a
    // figure.
    EXPECT_EQ(figureNamed("Power (W)"), HistoryFigure::Power);
    EXPECT_EQ(figureNamed("Mean impulse (N s)"), HistoryFigure::MeanImpulse);
    EXPECT_EQ(figureName(HistoryFigure::Speed), "Speed (km/h)");
    EXPECT_FALSE(figureNamed("Attempt"));
    EXPECT_FALSE(figureNamed("power"));
}

// Each figure a trend follows is the number its column shows: every figure
// gets a value of its own, and the cell under its name must read it.
TEST(Trend, EveryFigureIsTheValueOfItsColumn)
{
    HistoryRow r = row(kMorning, "a.qvd", 1, 900.0f, 131.0);
    AttemptFigures& pushes = r.figures.pushes;
    pushes.wholePushes = 7;
    // Every push figure gets a different value, so a cell that read the wrong figure would not
    // match.
    for (std::size_t f = 0; f < kPushFigureCount; ++f)
        pushes.mean[f] = 1000.0 + 10.0 * double(f);
    pushes.medianCycle = 455.0;
    pushes.peakTrendPer10s = -3.5;
    pushes.peakBalance = 12.5;
    pushes.impulseBalance = -8.5;
    const HistoryCells cells = historyCells(r, DecimalMark::Dot);
    for (std::size_t f = 0; f < kHistoryFigureCount; ++f) {
        const auto figure = HistoryFigure(f);
        EXPECT_EQ(figureNamed(figureName(figure)), figure) << figureName(figure);
        const std::optional<double> value = figureValue(r, figure);
        ASSERT_TRUE(value) << figureName(figure);
        // Figure columns start at the fifth cell, in HistoryFigure order. The tolerance covers the
        // cell's rounding to its shown decimals.
        EXPECT_NEAR(std::stod(cells[4 + f]), *value, 0.05) << figureName(figure);
    }
}

} // namespace
