// The pushes of realistic skating-treadmill signals against their truth:
// no push missed, merged or invented; onset and end within 10 ms; net peak
// within 2 %, impulse within 3 %, stroke rate within 1 %, left/right
// asymmetry within 2 points; legs named as they pushed.
#include "SkatingForce.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushDetector.h"
#include "results/SignalConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

using qv::analysis::AttemptPushes;
using qv::analysis::Leg;
using qv::analysis::Mains;
using qv::analysis::Push;
using qv::analysis::PushDetectionSettings;
using qv::analysis::PushFigure;

namespace {

// A named skater signal. The name labels failures through SCOPED_TRACE and starts the printed row.
struct Case {
    const char* name;
    SkatingForce skater;
};

// Sets only body mass, stroke rate and push duration, and leaves every other SkatingForce field at
// its default. A rate of 0 is used below for a skater who never pushes.
SkatingForce skater(double kg, double rate, double pushMs)
{
    SkatingForce s;
    s.bodyKg = kg;
    s.strokesPerMinute = rate;
    s.pushMs = pushMs;
    return s;
}

// The seed comes from the case's position, so adding a case at the end leaves every earlier signal
// unchanged. The order matters elsewhere too: the streaming test takes the last entry as its
// hardest case.
std::vector<Case> cases()
{
    std::vector<Case> table;
    auto add = [&table](const char* name, SkatingForce s) {
        // This is read before push_back, so seeds run 1, 2, 3 and so on.
        s.seed = uint32_t(table.size() + 1);
        table.push_back({ name, s });
    };
    add("80/min, 400 ms, clean", skater(75, 80, 400));
    add("150/min, 250 ms sprint", skater(70, 150, 250));
    SkatingForce sprint = skater(82, 140, 300);
    sprint.humN = 15;
    sprint.driftN = 30;
    add("140/min sprint, 15 N hum, 30 N drift", sprint);
    add("110/min, 400 ms", skater(90, 110, 400));
    SkatingForce slow = skater(95, 50, 450);
    slow.twoHumps = true;
    add("50/min, 450 ms two humps, 95 kg", slow);
    SkatingForce humps = skater(60, 120, 350);
    humps.twoHumps = true;
    humps.humN = 10;
    humps.spikes = true;
    add("120/min two humps, 60 kg, hum, spikes", humps);
    SkatingForce drifting = skater(78, 90, 380);
    drifting.driftN = -30;
    drifting.leanN = 25;
    add("30 N drift, 25 N leaning", drifting);
    SkatingForce humming = skater(68, 100, 330);
    humming.humN = 15;
    humming.spikes = true;
    add("15 N hum and spikes", humming);
    SkatingForce sixty = skater(72, 95, 360);
    sixty.humN = 12;
    sixty.mainsHz = 60;
    add("12 N hum at 60 Hz", sixty);
    SkatingForce missed = skater(80, 100, 350);
    missed.missedStroke = 9;
    add("a missed push", missed);
    SkatingForce stronger = skater(74, 85, 380);
    stronger.leftStronger = 0.10;
    stronger.firstLeft = false;
    add("left leg 10 % stronger, right first", stronger);
    SkatingForce midPush = skater(88, 70, 420);
    // A negative first onset puts the first push partly before sample 0, so the detector must
    // report it as cut and the accuracy checks skip it.
    midPush.firstOnset = -180;
    add("starts mid-push", midPush);
    // noise of some 6 N
    SkatingForce noisy = skater(76, 90, 360);
    noisy.noiseRaw = 10;
    add("a noisy plate (+-10 N)", noisy);
    SkatingForce all = skater(65, 135, 290);
    all.twoHumps = true;
    all.driftN = 25;
    all.leanN = 20;
    all.humN = 12;
    all.spikes = true;
    all.missedStroke = 14;
    all.leftStronger = 0.10;
    all.firstOnset = -120;
    add("everything at 135/min", all);
    return table;
}

// The detector is told the hum's mains frequency and the leading leg. A mainsHz of exactly 60
// selects Hz60; any other value selects Hz50.
PushDetectionSettings settingsFor(const SkatingForce& s)
{
    PushDetectionSettings settings;
    settings.mains = s.mainsHz == 60.0 ? Mains::Hz60 : Mains::Hz50;
    settings.firstLeg = s.firstLeft ? Leg::Left : Leg::Right;
    return settings;
}

// Gives the percent difference between the mean left value and the mean right value, taken
// relative to their average. For example, means of 66 and 60 give 100 * 6 / 63 ≈ 9.5. The result
// is positive when left is larger. Both counts must be non-zero.
double asymmetry(double left, int32_t lefts, double right, int32_t rights)
{
    const double l = left / lefts;
    const double r = right / rights;
    return 100.0 * (l - r) / ((l + r) / 2.0);
}

// The worst of each figure over a case, for the table.
struct Worst {
    // Each field holds the worst absolute error over one case's whole pushes, in the unit noted
    // beside it.
    double edge = 0.0; // ms
    double peak = 0.0; // %
    double impulse = 0.0; // %
    double rate = 0.0; // %
    double balance = 0.0; // points
};

} // namespace

TEST(PushAccuracy, realisticSignalsAgainstTheirTruth)
{
    std::printf("%-42s %6s %6s %7s %7s %6s %7s\n", "case", "pushes", "edge", "peak %", "imp. %",
        "rate %", "asym.");
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const SkatingForce& s = c.skater;
        const auto workspace = skatingWorkspace(s);
        // Analyses attempt 0 with the case's mains and first-leg settings.
        const AttemptPushes found = qv::analysis::analyseAttempt(*workspace, 0, settingsFor(s));
        const std::vector<SkatingForce::Truth> truth = s.pushes();
        // The loop below pairs found and true pushes by index, so a count mismatch would make
        // every later comparison meaningless.
        ASSERT_EQ(found.pushes.size(), truth.size()) << "a push missed, merged or invented";

        Worst worst;
        double leftPeak = 0.0, rightPeak = 0.0, leftImpulse = 0.0, rightImpulse = 0.0;
        int32_t lefts = 0, rights = 0;
        std::optional<std::size_t> firstWhole;
        std::size_t lastWhole = 0;
        for (std::size_t k = 0; k < truth.size(); ++k) {
            const SkatingForce::Truth& t = truth[k];
            const Push& p = found.pushes[k];
            SCOPED_TRACE("push " + std::to_string(k + 1));
            EXPECT_EQ(p.span.leg == Leg::Left, t.left);
            // A push is whole only if its true span lies inside samples 0 to samples - 1. Any
            // other push must be flagged as cut and is left out of every accuracy figure.
            const bool whole = t.onset >= 0.0 && t.end <= s.samples - 1;
            EXPECT_EQ(p.span.cut(), !whole);
            if (!whole)
                continue;
            // value_or keeps the first whole index once it is set, while lastWhole is overwritten
            // by each whole push.
            firstWhole = firstWhole.value_or(k);
            lastWhole = k;
            const double edge
                = std::max(std::fabs(p.span.onset - t.onset), std::fabs(p.span.end - t.end));
            // Percent error against the truth: a found 510 N against a true 500 N gives 2.0.
            const double peak = 100.0 * (*p[PushFigure::NetPeak] / t.netPeak - 1.0);
            const double impulse = 100.0 * (*p[PushFigure::Impulse] / t.impulse - 1.0);
            EXPECT_LE(edge, 10.0) << p.span.onset << " " << t.onset << " " << p.span.end << " "
                                  << t.end;
            EXPECT_LE(std::fabs(peak), 2.0);
            EXPECT_LE(std::fabs(impulse), 3.0);
            worst.edge = std::max(worst.edge, edge);
            worst.peak = std::max(worst.peak, std::fabs(peak));
            worst.impulse = std::max(worst.impulse, std::fabs(impulse));
            (t.left ? leftPeak : rightPeak) += t.netPeak;
            (t.left ? leftImpulse : rightImpulse) += t.impulse;
            ++(t.left ? lefts : rights);
        }
        // The stroke rate needs at least one whole push to anchor it.
        ASSERT_TRUE(firstWhole);
        const SkatingForce::Truth& first = truth[*firstWhole];
        const SkatingForce::Truth& last = truth[lastWhole];
        // Uses the difference of stroke numbers, not of list positions. For example, strokes 1 and
        // 11 with onsets 500 and 8000 ms give 60000 * 10 / 7500 = 80 per minute.
        const double rate = 60000.0 * (last.stroke - first.stroke) / (last.onset - first.onset);
        ASSERT_TRUE(found.figures.strokeRate);
        // Relative error in percent of the found rate against the reference rate.
        worst.rate = 100.0 * std::fabs(*found.figures.strokeRate / rate - 1.0);
        EXPECT_LE(worst.rate, 1.0) << *found.figures.strokeRate << " against " << rate;
        ASSERT_TRUE(found.figures.peakBalance && found.figures.impulseBalance);
        const double peakBalance = asymmetry(leftPeak, lefts, rightPeak, rights);
        const double impulseBalance = asymmetry(leftImpulse, lefts, rightImpulse, rights);
        // The balance error is the larger of the peak and impulse differences, in percentage
        // points.
        worst.balance = std::max(std::fabs(*found.figures.peakBalance - peakBalance),
            std::fabs(*found.figures.impulseBalance - impulseBalance));
        EXPECT_LE(worst.balance, 2.0);
        // Prints one row per case, aligned under the header printed before the loop.
        std::printf("%-42s %6zu %4.0f ms %7.2f %7.2f %6.2f %7.2f\n", c.name, truth.size(),
            worst.edge, worst.peak, worst.impulse, worst.rate, worst.balance);
    }
}

// Standing still on a drifting, humming plate, with a skater who shifts his
// weight and a spike now and then, is no push.
TEST(PushAccuracy, standingStillHasNoPushes)
{
    // A rate of 0 means no strokes at all. Any push found is therefore caused by the drift, lean,
    // hum or spikes.
    SkatingForce still = skater(85, 0, 400);
    still.samples = 30000;
    still.driftN = 30;
    still.leanN = 30;
    still.humN = 15;
    still.spikes = true;
    const auto workspace = skatingWorkspace(still);
    // Default settings, unlike the accuracy test, which chooses mains and first leg per case.
    const AttemptPushes found = qv::analysis::analyseAttempt(*workspace, 0, {});
    EXPECT_TRUE(found.pushes.empty())
        << found.pushes.size() << " pushes, the first from " << found.pushes.front().span.onset;
}

// A running test feeds the detection one sample at a time and sees each push
// soon after it ends; the saved attempt gives the same pushes.
TEST(PushAccuracy, sampleBySampleGivesTheWholeAttemptsPushes)
{
    // The last table entry combines every disturbance.
    SkatingForce s = cases().back().skater;
    const auto workspace = skatingWorkspace(s);
    std::vector<float> force(std::size_t(s.samples));
    // Converts attempt 0's raw samples into force values, which both detection paths then share.
    qv::results::convertSamples(workspace->record, 0, qv::core::Quantity::Force, 0, force);
    const PushDetectionSettings settings = settingsFor(s);
    // The reference result is one call over the whole array, with body weight in newtons computed
    // as kg * 9.81.
    const std::vector<qv::analysis::PushSpan> whole
        = qv::analysis::findPushes(force, settings, SkatingForce::kForceFactor, s.bodyKg * 9.81);

    qv::analysis::PushDetector live(settings, SkatingForce::kForceFactor, s.bodyKg * 9.81);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < force.size(); ++i) {
        live.add(force[i]);
        // Advances seen over the pushes reported since the previous sample, so each push is
        // checked once, at the sample where it first appears.
        for (; seen < live.pushes().size(); ++seen) {
            // reported within the 40 ms after its end and the spike filter's
            // delay, once the first second has given the baseline
            EXPECT_LE(int64_t(i), std::max(live.pushes()[seen].end + 45, 1002))
                << "push " << seen + 1;
        }
    }
    // The list must equal the whole-array result only after finish.
    live.finish();
    EXPECT_EQ(live.pushes(), whole);
    // Requires enough pushes that the equality checks above are not met trivially by empty lists.
    EXPECT_GT(whole.size(), 30u);

    // as a running test's timer hands them over: some 100 samples at a time
    qv::analysis::PushDetector ticks(settings, SkatingForce::kForceFactor, s.bodyKg * 9.81);
    // Blocks of 97 samples; the last block takes whatever remains. With 1000 samples, for example,
    // it would start at 970 and hold 30.
    for (std::size_t from = 0; from < force.size(); from += 97)
        ticks.add(std::span(force).subspan(from, std::min<std::size_t>(97, force.size() - from)));
    ticks.finish();
    EXPECT_EQ(ticks.pushes(), whole);
}

// Attempts of a few samples, or one that is a push from end to end, give
// pushes inside the attempt and the same ones streamed.
TEST(PushAccuracy, shortAndOddAttemptsStayInside)
{
    struct Odd {
        int32_t samples;
        double firstOnset;
        double pushMs;
    };
    // Covers attempts shorter than any push, first pushes started before sample 0, lengths just
    // under and just over 1000 samples, and a 2990 ms push starting at -10 that spans the whole
    // 3000-sample attempt.
    for (const Odd& odd :
        { Odd { 1, 300, 400 }, Odd { 2, -100, 400 }, Odd { 5, -2, 400 }, Odd { 40, 10, 400 },
            Odd { 999, -150, 400 }, Odd { 1001, 500, 400 }, Odd { 3000, -10, 2990 } }) {
        SCOPED_TRACE(odd.samples);
        SkatingForce s = skater(80, 60, odd.pushMs);
        s.samples = odd.samples;
        s.firstOnset = odd.firstOnset;
        s.humN = 10;
        const auto workspace = skatingWorkspace(s);
        std::vector<float> force(std::size_t(s.samples));
        qv::results::convertSamples(workspace->record, 0, qv::core::Quantity::Force, 0, force);
        // Default settings and a body weight of 0 are used for both the array and the streamed
        // detection.
        const auto whole = qv::analysis::findPushes(force, {}, SkatingForce::kForceFactor, 0.0);
        qv::analysis::PushDetector live({}, SkatingForce::kForceFactor, 0.0);
        for (const float f : force)
            live.add(f);
        live.finish();
        EXPECT_EQ(live.pushes(), whole);
        // Each push must keep onset <= peak <= end and lie inside samples 0 to samples - 1, even
        // when the attempt is only a few samples long.
        for (const auto& p : whole) {
            EXPECT_LE(0, p.onset);
            EXPECT_LE(p.onset, p.peak);
            EXPECT_LE(p.peak, p.end);
            EXPECT_LT(p.end, s.samples);
        }
        const AttemptPushes found = qv::analysis::analyseAttempt(*workspace, 0, {});
        // The full analysis of the same attempt must find as many pushes as the raw detection.
        EXPECT_EQ(found.pushes.size(), whole.size());
    }
}
