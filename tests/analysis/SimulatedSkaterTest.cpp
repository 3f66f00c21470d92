#include "link/LinkFixture.h"

#include "analysis/AttemptPushes.h"
#include "analysis/LivePushes.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using qv::link::SimulatedUnit;

namespace {

struct Skater {
    double weightKg;
    double peakKg;
    double strokesPerMinute;
};

constexpr int32_t kSamples = 15000;

// The unit's force channel for frame `frame` of a skater, as it plays one.
double channel(const Skater& s, int64_t frame)
{
    const double phase = std::fmod(double(frame) / 1000.0 * s.strokesPerMinute / 60.0, 1.0);
    const double kg
        = s.weightKg + (phase < 0.6 ? s.peakKg * std::sin(std::numbers::pi * phase / 0.6) : 0.0);
    return 148.0 + kg * SimulatedUnit::kGravity / 0.981;
}

// The unit's frame at which the recording began: its strokes repeat within
// a minute, and only one start fits every stored sample.
int64_t firstFrame(const Skater& s, const int32_t* force)
{
    for (int64_t start = 0; start < 60000; ++start) {
        bool fits = true;
        for (int32_t i = 0; i < kSamples && fits; ++i)
            fits = std::fabs(force[i] - channel(s, start + i)) <= 2.0;
        if (fits)
            return start;
    }
    return -1;
}

// Records one attempt of kSamples through the link, with the unit's
// calibration; false when it never ended.
bool recordOneAttempt(qv::core::Workspace& workspace, qv::link::UnitLink& link)
{
    auto& block = workspace.testControl;
    if (!link.StartAcquisition(block))
        return false;
    const bool done = waitUntil([&] { return block.stopped.load(std::memory_order_acquire) == 1; },
        std::chrono::seconds(30));
    link.StopAcquisition();
    auto& record = workspace.record;
    record.sampleCount[0] = kSamples;
    record.attemptCount = 1;
    record.testCalibration = { 148.0f, 0.981f, 15, 50, 6000.0f };
    return done;
}

} // namespace

// The skater of the simulated unit, recorded through the link a little
// faster than real time, at several loads and stroke rates: push for push.
TEST(SimulatedSkater, everyPushFoundAtItsEdges)
{
    for (const Skater& s : { Skater { 70, 60, 80 }, Skater { 55, 25, 50 }, Skater { 95, 80, 110 },
             Skater { 120, 15, 65 } }) {
        SCOPED_TRACE(std::to_string(s.peakKg) + " kg at " + std::to_string(s.strokesPerMinute));
        auto workspace = recordingWorkspace(kSamples);
        auto owned = std::make_unique<SimulatedUnit>(5);
        owned->setWeight(s.weightKg);
        owned->setStrokes(s.peakKg, s.strokesPerMinute);
        owned->setSpeed(18);
        owned->setTimeScale(50);
        qv::link::UnitLink link(*workspace, std::move(owned));
        ASSERT_TRUE(recordOneAttempt(*workspace, link));
        const auto& record = workspace->record;
        const int64_t start = firstFrame(s, record.samples.force(0));
        ASSERT_GE(start, 0) << "the stored samples are not one run of frames";

        // The pushes the unit played over the attempt, in sample indices.
        const double cycle = 60000.0 / s.strokesPerMinute;
        std::vector<std::pair<double, double>> truth;
        for (double onset = (std::floor(double(start) / cycle - 0.6) + 1.0) * cycle - double(start);
             onset < kSamples; onset += cycle)
            truth.emplace_back(onset, onset + 0.6 * cycle);

        // Each whole push found is one the unit played; each push the unit
        // played clearly inside the attempt is found whole. (One that starts
        // or ends within a few samples of the attempt's edges may be either.)
        const auto found = qv::analysis::analyseAttempt(*workspace, 0, {});
        EXPECT_LE(found.pushes.size(), truth.size());
        std::vector<int> matches(truth.size());
        for (const auto& push : found.pushes) {
            if (push.span.cut())
                continue;
            const auto nearest
                = std::min_element(truth.begin(), truth.end(), [&](const auto& x, const auto& y) {
                      return std::fabs(x.first - push.span.onset)
                          < std::fabs(y.first - push.span.onset);
                  });
            EXPECT_NEAR(push.span.onset, nearest->first, 5.0);
            EXPECT_NEAR(push.span.end, nearest->second, 5.0);
            ++matches[std::size_t(nearest - truth.begin())];
        }
        for (std::size_t k = 0; k < truth.size(); ++k) {
            const bool clearlyWhole = truth[k].first >= 3 && truth[k].second <= kSamples - 4;
            const bool clearlyCut = truth[k].first < -3 || truth[k].second > kSamples + 3;
            if (clearlyWhole || clearlyCut) {
                EXPECT_EQ(matches[k], clearlyWhole ? 1 : 0) << "push " << k;
            }
        }
        EXPECT_NEAR(*found.figures.strokeRate, s.strokesPerMinute, 0.01 * s.strokesPerMinute);
    }
}

// The simulated unit's skater on a real plate: drifting, humming at 50 Hz,
// the left leg 10 % stronger. Every push is found, the legs alternate and
// the asymmetry reads 66 against 60 kg (9.5 % of their mean), with the sign
// of whichever leg the recording began with.
TEST(SimulatedSkater, aRealPlateAndAStrongerLeg)
{
    auto workspace = recordingWorkspace(kSamples);
    auto owned = std::make_unique<SimulatedUnit>(7);
    owned->setWeight(75);
    owned->setStrokes(60, 120);
    owned->setSpeed(18);
    owned->setPlate(25, 12, 50);
    owned->setLeftStronger(0.10);
    owned->setTimeScale(50);
    qv::link::UnitLink link(*workspace, std::move(owned));
    ASSERT_TRUE(recordOneAttempt(*workspace, link));
    const auto found = qv::analysis::analyseAttempt(*workspace, 0, {});
    // 120 strokes a minute over 15 s, one of them perhaps cut at either end
    EXPECT_GE(found.figures.wholePushes, 28);
    EXPECT_LE(found.pushes.size(), 31u);
    for (std::size_t k = 1; k < found.pushes.size(); ++k)
        EXPECT_NE(found.pushes[k].span.leg, found.pushes[k - 1].span.leg) << "push " << k + 1;
    ASSERT_TRUE(found.figures.strokeRate && found.figures.peakBalance);
    EXPECT_NEAR(*found.figures.strokeRate, 120.0, 1.2);
    EXPECT_NEAR(std::fabs(*found.figures.peakBalance), 100.0 * (66.0 - 60.0) / 63.0, 2.0);
}

// A running attempt's pushes, found from the samples in whatever blocks the
// unit streams them, are the saved attempt's push for push, figures and all.
TEST(SimulatedSkater, livePushesAreTheSavedAttempts)
{
    auto workspace = recordingWorkspace(kSamples);
    auto owned = std::make_unique<SimulatedUnit>(11);
    owned->setWeight(80);
    owned->setStrokes(55, 130);
    owned->setSpeed(20);
    owned->setPlate(20, 10, 50);
    owned->setLeftStronger(0.10);
    owned->setTimeScale(20);
    qv::link::UnitLink link(*workspace, std::move(owned));
    auto& record = workspace->record;
    record.testCalibration = { 148.0f, 0.981f, 15, 50, 6000.0f };
    workspace->subjectDetails.weight = 80;

    qv::analysis::LivePushes live(*workspace, 0, {});
    auto& block = workspace->testControl;
    ASSERT_TRUE(link.StartAcquisition(block));
    const bool done = waitUntil(
        [&] {
            live.update(block.storedCount.load(std::memory_order_acquire));
            return block.stopped.load(std::memory_order_acquire) == 1;
        },
        std::chrono::seconds(30));
    link.StopAcquisition();
    ASSERT_TRUE(done);
    live.finish(kSamples);
    record.sampleCount[0] = kSamples;
    record.attemptCount = 1;

    const auto saved = qv::analysis::analyseAttempt(*workspace, 0, {});
    ASSERT_GE(saved.pushes.size(), 30u);
    ASSERT_EQ(live.pushes().size(), saved.pushes.size());
    for (std::size_t k = 0; k < saved.pushes.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& a = live.pushes()[k];
        const auto& b = saved.pushes[k];
        EXPECT_EQ(a.span.onset, b.span.onset);
        EXPECT_EQ(a.span.end, b.span.end);
        EXPECT_EQ(a.span.peak, b.span.peak);
        EXPECT_EQ(a.span.leg, b.span.leg);
        EXPECT_EQ(a.span.cut(), b.span.cut());
        EXPECT_EQ(a.figures, b.figures);
    }
    EXPECT_EQ(live.figures().wholePushes, saved.figures.wholePushes);
    EXPECT_EQ(live.figures().peakBalance, saved.figures.peakBalance);
}
