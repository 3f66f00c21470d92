/*
 * Checks rating against targets. rateFigure places a value in a band whose edges may each be open,
 * as Inside, Near, Outside or Unrated. rateAsymmetry rates the asymmetry by its size.
 * pushesWithinTarget counts the whole pushes whose net peak falls in the peak band, in newtons or
 * body weights. targetsLine and pushReportLines turn bands and count into report text.
 */
#include "analysis/Targets.h"
#include "analysis/PushReport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

using namespace qv::analysis;

namespace {

using R = TargetRating;

// A push holding only the two net peak figures; `cut` marks it as cut at the attempt's end.
Push pushOf(double netPeakN, std::optional<double> perWeight, bool cut = false)
{
    Push push;
    push.span.cutAtEnd = cut;
    push.figures[std::size_t(PushFigure::NetPeak)] = netPeakN;
    push.figures[std::size_t(PushFigure::NetPeakPerWeight)] = perWeight;
    return push;
}

} // namespace

// Near is a tenth of the missed edge's value beyond it; edges belong to the
// band; an open edge never rates.
TEST(Targets, RatesAFigureAgainstItsBand)
{
    struct Case {
        TargetBand band;
        std::optional<double> value;
        TargetRating rating;
    };
    // Band 1000 to 1200: near reaches down to 1000 - 100 = 900 and up to 1200 + 120 = 1320, so
    // 899.9 and 1320.1 fall outside. With only an upper edge of 10, near ends at 11. With only a
    // lower edge of 45, near starts at 40.5. An empty band, or no value, is Unrated.
    const std::vector<Case> cases {
        { { 1000.0, 1200.0 }, 1100.0, R::Inside },
        { { 1000.0, 1200.0 }, 1000.0, R::Inside },
        { { 1000.0, 1200.0 }, 1200.0, R::Inside },
        { { 1000.0, 1200.0 }, 900.0, R::Near },
        { { 1000.0, 1200.0 }, 899.9, R::Outside },
        { { 1000.0, 1200.0 }, 1320.0, R::Near },
        { { 1000.0, 1200.0 }, 1320.1, R::Outside },
        { { std::nullopt, 10.0 }, 0.0, R::Inside },
        { { std::nullopt, 10.0 }, 10.5, R::Near },
        { { std::nullopt, 10.0 }, 12.0, R::Outside },
        { { 45.0, std::nullopt }, 500.0, R::Inside },
        { { 45.0, std::nullopt }, 41.0, R::Near },
        { {}, 1100.0, R::Unrated },
        { { 1000.0, 1200.0 }, std::nullopt, R::Unrated },
    };
    for (const Case& c : cases) {
        // A missing value is traced as -1.
        SCOPED_TRACE(c.value.value_or(-1.0));
        EXPECT_EQ(rateFigure(c.band, c.value), c.rating);
    }
}

// The asymmetry's band holds its size, whichever leg is the stronger.
TEST(Targets, AsymmetryIsRatedBySize)
{
    Targets t;
    t.asymmetry = { std::nullopt, 10.0 };
    // The sign is dropped: -10.8 has size 10.8, within the near limit of 11, while 16 is beyond
    // it.
    EXPECT_EQ(rateAsymmetry(t, 4.0), R::Inside);
    EXPECT_EQ(rateAsymmetry(t, -4.0), R::Inside);
    EXPECT_EQ(rateAsymmetry(t, -10.8), R::Near);
    EXPECT_EQ(rateAsymmetry(t, 16.0), R::Outside);
    EXPECT_EQ(rateAsymmetry(t, std::nullopt), R::Unrated);
}

// A push counts when its net peak, in the band's unit, is inside the band;
// cut pushes are none of the attempt's, and without the unit's figure there
// is no count.
TEST(Targets, CountsTheWholePushesWithinTarget)
{
    // In newtons, 1100 and 1150 fall in the band and 950 and 1500 do not, giving 2. The cut fifth
    // push is left out of `whole`, so whole is 4. In body weights 1.40, 1.21 and 1.46 are inside,
    // giving 3 of 4. With no peak band there is no count at all.
    const std::vector<Push> pushes { pushOf(1100.0, 1.40), pushOf(950.0, 1.21),
        pushOf(1150.0, 1.46), pushOf(1500.0, 1.91), pushOf(1100.0, 1.40, true) };
    struct Case {
        Targets targets;
        std::optional<int32_t> within;
        int32_t whole;
    };
    Targets newtons;
    newtons.peak = { 1000.0, 1200.0 };
    Targets weights;
    weights.peak = { 1.2, 1.5 };
    weights.peakPerWeight = true;
    Targets rateOnly;
    rateOnly.strokeRate = { 40.0, 60.0 };
    const std::vector<Case> cases { { newtons, 2, 4 }, { weights, 3, 4 }, { rateOnly, {}, 0 } };
    for (const Case& c : cases) {
        const auto count = pushesWithinTarget(c.targets, pushes);
        ASSERT_EQ(count.has_value(), c.within.has_value());
        if (count) {
            EXPECT_EQ(count->within, *c.within);
            EXPECT_EQ(count->whole, c.whole);
        }
    }
    // A body-weight band meets a push without a per-weight figure: there is no count, and its peak
    // rates Unrated.
    const std::vector<Push> unweighed { pushOf(1100.0, std::nullopt) };
    EXPECT_FALSE(pushesWithinTarget(weights, unweighed));
    EXPECT_EQ(ratePeak(weights, unweighed[0]), R::Unrated);
}

TEST(Targets, LineNamesTheBandsAndTheCount)
{
    // Pins the numeric locale so the line's decimals print with a dot.
    std::setlocale(LC_NUMERIC, "C");
    Targets t;
    // No band set gives an empty line.
    EXPECT_EQ(targetsLine(t, {}), "");
    t.peak = { 1.2, 1.5 };
    t.peakPerWeight = true;
    t.strokeRate = { 45.0, std::nullopt };
    t.asymmetry = { std::nullopt, 10.0 };
    const std::vector<Push> pushes { pushOf(1100.0, 1.40), pushOf(950.0, 1.10) };
    // Body weights print with two decimals, other figures with one. Open edges read "from" or "up
    // to". Only 1.40 of 1.40 and 1.10 lies in 1.2 to 1.5.
    EXPECT_EQ(targetsLine(t, pushes),
        "Targets: net peak force 1.20 to 1.50 body weights, stroke rate from 45.0/min, left "
        "against right up to 10.0 %; 1 of 2 pushes within target");
    Targets n;
    n.peak = { std::nullopt, 1200.0 };
    EXPECT_EQ(targetsLine(n, {}), "Targets: net peak force up to 1200.0 N");
}

// The Pushes report's lines gain the targets' line only when one is set.
TEST(Targets, PushesReportEndsWithThem)
{
    // With no targets the report is just the figure lines. A peak band of 1000 to 1200 adds one
    // line, where 1100 counts and 1300 does not.
    AttemptPushes attempt;
    attempt.pushes = { pushOf(1100.0, 1.40), pushOf(1300.0, 1.65) };
    attempt.figures = summarisePushes(attempt.pushes);
    const std::vector<std::string> figures = attemptFigureLines(attempt.figures);
    EXPECT_EQ(pushReportLines(attempt, {}), figures);
    Targets t;
    t.peak = { 1000.0, 1200.0 };
    const std::vector<std::string> lines = pushReportLines(attempt, t);
    ASSERT_EQ(lines.size(), figures.size() + 1);
    EXPECT_EQ(lines.back(), targetsLine(t, attempt.pushes));
    EXPECT_NE(lines.back().find("1 of 2 pushes within target"), std::string::npos);
}
