#include "support/MeasurementShapes.h"

#include "analysis/AttemptPushes.h"
#include "results/SignalConversion.h"

#include <gtest/gtest.h>

#include <optional>

using qv::analysis::AttemptPushes;
using qv::analysis::PushFigure;

namespace {

AttemptPushes analysed(const SyntheticAttempt& attempt)
{
    const auto workspace = throughMeasurementFile({ attempt });
    EXPECT_TRUE(workspace);
    return workspace ? qv::analysis::analyseAttempt(*workspace, 0, {}) : AttemptPushes {};
}

} // namespace

// A noiseless push of known shape: every figure from its formula.
TEST(PushFigures, cleanHalfSineGivesItsFormulas)
{
    SyntheticAttempt attempt;
    attempt.samples = 3000;
    attempt.noise = 0;
    attempt.pushes = { { 500, 400, 500 }, { 1500, 400, 500 } };
    const AttemptPushes found = analysed(attempt);
    ASSERT_EQ(found.pushes.size(), 2u);
    const auto& push = found.pushes[0];
    const double height = 500.0;
    EXPECT_NEAR(*push[PushFigure::PushTime], 400.0, 3.0);
    // One raw unit flattens the top of the sine over some 15 ms.
    EXPECT_NEAR(*push[PushFigure::TimeToPeak], 200.0, 8.0);
    EXPECT_NEAR(*push[PushFigure::MeanForce], 700.0 + 2.0 * height / std::numbers::pi, 2.0);
    EXPECT_NEAR(*push[PushFigure::Rfd], height / 0.2, 0.05 * height / 0.2);
    const double steepest = height * std::sin(std::numbers::pi * 10.0 / 400.0) / 0.010;
    EXPECT_NEAR(*push[PushFigure::PeakRfd], steepest, 0.02 * steepest);
    EXPECT_NEAR(*push[PushFigure::Cycle], 1000.0, 2.0);
    EXPECT_FALSE(found.pushes[1][PushFigure::Cycle]) << "the last push has no cycle";
    // The program's power: force times speed (6000 / 333 km/h) times 0.277777.
    const double kmh = 6000.0 / 333.0;
    const double power = *push[PushFigure::MeanForce] * kmh * double(qv::results::kPowerConstant);
    EXPECT_NEAR(*push[PushFigure::MeanPower], power, 0.001 * power);
}

TEST(PushFigures, trendAndBalanceOfAlternateLegs)
{
    SyntheticAttempt attempt;
    attempt.samples = 15000;
    attempt.noise = 0;
    // Left pushes 100 N harder than right ones, both fading 5 N a push.
    for (int i = 0; i < 16; ++i)
        attempt.pushes.push_back(
            { 300.0 + 900.0 * i, 500, 500.0 - 5.0 * i + (i % 2 == 0 ? 100 : 0) });
    const AttemptPushes found = analysed(attempt);
    ASSERT_EQ(found.figures.wholePushes, 16);
    const double meanPeak = *found.figures.meanOf(PushFigure::PeakForce);
    EXPECT_NEAR(meanPeak, 700.0 + 500.0 - 37.5 + 50.0, 2.0);
    // Fade and balance are of the force the legs add, not of the body weight
    // under them, which would halve a 10 % side difference.
    const double meanNetPeak = *found.figures.meanOf(PushFigure::NetPeak);
    EXPECT_NEAR(meanNetPeak, 500.0 - 37.5 + 50.0, 2.0);
    // Least squares also sees the harder leg start and the softer one end.
    const double slope = -5.0 - 50.0 * 8.0 / 340.0;
    EXPECT_NEAR(*found.figures.peakTrend, 1000.0 * slope / meanNetPeak, 0.1);
    // Left pushes (1, 3, ...) are the harder ones; the fade moves the means 5 N apart.
    EXPECT_NEAR(*found.figures.peakBalance, 100.0 * (100.0 + 5.0) / meanNetPeak, 0.2);
    EXPECT_GT(*found.figures.impulseBalance, 0.0);
    EXPECT_NEAR(*found.figures.variation[std::size_t(PushFigure::PushTime)], 0.0, 1.0);
}

// The net peak in body weights: the weighing's before a power test, else the
// subject's weight from Subject Info; neither, or a weight the subject could
// not have, leaves it empty.
TEST(PushFigures, bodyWeightsFromTheWeighingElseTheSubject)
{
    SyntheticAttempt attempt;
    attempt.samples = 3000;
    attempt.noise = 0;
    attempt.pushes = { { 500, 400, 500 }, { 1500, 400, 500 } };
    const struct {
        float weighed;
        int32_t subject;
        std::optional<double> kg;
    } cases[] = { { 0.0f, 80, 80.0 }, { 70.5f, 80, 70.5 }, { 0.0f, 0, std::nullopt },
        { 0.0f, 250, std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weighed << " kg weighed, " << c.subject << " kg");
        const auto workspace = syntheticWorkspace({ attempt });
        workspace->record.bodyWeight = c.weighed;
        workspace->subjectDetails.weight = c.subject;
        const AttemptPushes found = qv::analysis::analyseAttempt(*workspace, 0, {});
        ASSERT_EQ(found.pushes.size(), 2u);
        const auto& push = found.pushes[0];
        if (!c.kg) {
            EXPECT_FALSE(push[PushFigure::NetPeakPerWeight]);
            continue;
        }
        ASSERT_TRUE(push[PushFigure::NetPeakPerWeight]);
        EXPECT_NEAR(
            *push[PushFigure::NetPeakPerWeight], *push[PushFigure::NetPeak] / (*c.kg * 9.81), 1e-9);
    }
}
