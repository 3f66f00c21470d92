/*
 * Checks whole-attempt push analysis against synthetic attempts built from half-sine pushes whose
 * onsets, ends, heights and impulses are known. Each attempt is written to a measurement file and
 * read back before it is analysed. A case's attempt index in that file is its position in the
 * table. The cases cover regular, light, cut, rippled and slowing pushes. Further tests cover
 * attempts with no pushes, no samples or an unusable force factor, and a ripple that joins a push.
 */
#include "support/MeasurementShapes.h"

#include "analysis/AttemptPushes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using qv::analysis::AttemptPushes;
using qv::analysis::Push;
using qv::analysis::PushFigure;

namespace {

struct Case {
    const char* name;
    SyntheticAttempt attempt;
};

// regular(onset, cycle, push time, height) is inferred from its use in the report test: twelve
// pushes from 300 ms every 700 ms.
SyntheticAttempt steady()
{
    SyntheticAttempt a;
    a.regular(300, 750, 450, 550);
    return a;
}

SyntheticAttempt lightSkater()
{
    SyntheticAttempt a;
    a.baseline = 450;
    a.regular(200, 600, 350, 150); // the last push runs past the attempt
    return a;
}

SyntheticAttempt cutAtBothEnds()
{
    SyntheticAttempt a;
    a.samples = 8000;
    // The first push starts 200 ms before the recording and the attempt is limited to 8000
    // samples, so pushes can be cut at both edges.
    a.regular(-200, 800, 500, 500);
    return a;
}

SyntheticAttempt withRipples()
{
    SyntheticAttempt a;
    a.baseline = 750;
    a.samples = 10100;
    a.regular(500, 1000, 500, 600);
    a.ripples = {
        { 1200, 25, 200 }, // a spike, shorter than 50 ms
        { 2175, 150, 45 }, // above the enter level, under 10 % of the median peak
        { 3060, 80, 150 }, // 60 ms after a push's end
        { 6400, 30, 120 }, // a spike 70 ms before a push
    };
    return a;
}

// Each cycle is 40 ms longer than the one before (700, 740, …, 1100), each push lasts 60 % of its
// cycle, and the height falls 18 N per push. The last onset is 9100 and its end is 9760, so all 11
// pushes are whole.
SyntheticAttempt slowingDown()
{
    SyntheticAttempt a;
    a.samples = 12000;
    double onset = 300;
    for (int i = 0; i < 11; ++i) {
        const double cycle = 700 + 40 * i;
        a.pushes.push_back({ onset, 0.6 * cycle, 600 - 18.0 * i });
        onset += cycle;
    }
    return a;
}

std::vector<Case> cases()
{
    // A case's position here is its attempt index in the measurement file.
    return { { "steady", steady() }, { "light skater", lightSkater() },
        { "cut at both ends", cutAtBothEnds() }, { "ripples", withRipples() },
        { "slowing down", slowingDown() } };
}

// Matches the accuracy test's rule: a push counts as whole only if it lies entirely inside samples
// 0 to samples - 1.
bool whole(const HalfSine& truth, int32_t samples)
{
    return truth.onset >= 0 && truth.end() <= samples - 1;
}

} // namespace

TEST(PushDetection, findsEverySyntheticPushAtItsEdges)
{
    const std::vector<Case> table = cases();
    std::vector<SyntheticAttempt> attempts;
    for (const Case& c : table)
        attempts.push_back(c.attempt);
    // All cases go into a single file, so attempt a below is table entry a.
    const auto workspace = throughMeasurementFile(attempts);
    ASSERT_TRUE(workspace);

    for (std::size_t a = 0; a < table.size(); ++a) {
        const SyntheticAttempt& truth = table[a].attempt;
        SCOPED_TRACE(table[a].name);
        const AttemptPushes found = qv::analysis::analyseAttempt(*workspace, int32_t(a), {});
        // The baseline must be found within 1 N of the attempt's true baseline.
        EXPECT_NEAR(found.baseline, truth.baseline, 1.0);
        ASSERT_EQ(found.pushes.size(), truth.pushes.size());

        int32_t whole = 0;
        double cycleSum = 0.0;
        int32_t cycles = 0;
        for (std::size_t k = 0; k < truth.pushes.size(); ++k) {
            const HalfSine& t = truth.pushes[k];
            const Push& p = found.pushes[k];
            SCOPED_TRACE("push " + std::to_string(k + 1));
            EXPECT_EQ(p.span.cutAtStart, t.onset < 0);
            EXPECT_EQ(p.span.cutAtEnd, t.end() > truth.samples - 1);
            if (p.span.cutAtStart) {
                EXPECT_EQ(p.span.onset, 0);
            }
            if (p.span.cutAtEnd) {
                EXPECT_EQ(p.span.end, truth.samples - 1);
            }
            // The :: qualifier is needed because the local counter named whole hides this
            // function.
            if (!::whole(t, truth.samples))
                continue;
            ++whole;
            // Cycle lengths are measured from whole pushes only, but the next push's onset is used
            // even when that push is cut. A mean cycle of 750 ms gives 60000 / 750 = 80 strokes
            // per minute.
            if (k + 1 < truth.pushes.size()) {
                cycleSum += truth.pushes[k + 1].onset - t.onset;
                ++cycles;
            }
            EXPECT_NEAR(p.span.onset, t.onset, 5.0);
            EXPECT_NEAR(p.span.end, t.end(), 5.0);
            // PeakForce includes the baseline, unlike the net figures.
            const double peak = truth.baseline + t.height;
            EXPECT_NEAR(*p[PushFigure::PeakForce], peak, 0.01 * peak);
            EXPECT_NEAR(*p[PushFigure::Impulse], t.impulse(), 0.02 * t.impulse());
        }
        EXPECT_EQ(found.figures.wholePushes, whole);
        const double strokeRate = 60000.0 / (cycleSum / cycles);
        ASSERT_TRUE(found.figures.strokeRate);
        EXPECT_NEAR(*found.figures.strokeRate, strokeRate, 0.01 * strokeRate);
    }
}

TEST(PushDetection, attemptWithoutPushesOrSamplesHasNone)
{
    SyntheticAttempt flat;
    SyntheticAttempt empty;
    empty.samples = 0;
    // Index 0 is the flat attempt, index 1 the empty one and index 2 the steady one.
    const auto workspace = throughMeasurementFile({ flat, empty, steady() });
    ASSERT_TRUE(workspace);
    auto expectNone = [&](int32_t attempt) {
        const AttemptPushes found = qv::analysis::analyseAttempt(*workspace, attempt, {});
        EXPECT_TRUE(found.pushes.empty()) << attempt;
        EXPECT_EQ(found.figures.wholePushes, 0);
        EXPECT_FALSE(found.figures.strokeRate);
    };
    expectNone(0);
    expectNone(1);
    // A damaged calibration, whose forces would not be numbers.
    EXPECT_FALSE(qv::analysis::analyseAttempt(*workspace, 2, {}).pushes.empty());
    // Attempt 2 has pushes while its calibration is intact, so an empty result here can only come
    // from the huge, NaN or negative factor.
    for (const float factor : { 1.0e35f, std::numeric_limits<float>::quiet_NaN(), -1.0f }) {
        workspace->record.testCalibration.forceFactor = factor;
        expectNone(2);
    }
}

// A short rise after a push, the force not back at the baseline between
// them, is the push's end, not a push of its own.
TEST(PushDetection, rippleTouchingAPushBelongsToIt)
{
    SyntheticAttempt attempt;
    attempt.samples = 4000;
    attempt.pushes = { { 1000, 400, 500 }, { 2500, 400, 500 } };
    // The ripple starts at 1395, 5 ms before the first push ends at 1400, and lasts 100 ms. The
    // push should therefore end near 1495.
    attempt.ripples = { { 1395, 100, 80 } };
    const auto workspace = throughMeasurementFile({ attempt });
    ASSERT_TRUE(workspace);
    const AttemptPushes found = qv::analysis::analyseAttempt(*workspace, 0, {});
    ASSERT_EQ(found.pushes.size(), 2u);
    EXPECT_NEAR(found.pushes[0].span.onset, 1000, 5);
    EXPECT_NEAR(found.pushes[0].span.end, 1495, 5);
    EXPECT_NEAR(found.pushes[1].span.onset, 2500, 5);
    EXPECT_FALSE(found.pushes[0].span.cut());
}
