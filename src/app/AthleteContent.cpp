/*
 * Turns an AthleteState and the coach's targets into the athlete screen's words. With no test it
 * shows only a waiting line, and a prepared attempt gets only a heading. Otherwise the screen gets
 * a heading, the time, either the last whole push's figures or the attempt's means, then the
 * left-right balance and the push count. The helpers format numbers and seconds, find the newest
 * push that is not cut, and build each figure with its rating. Any value that is absent shows as a
 * dash.
 */
#include "AthleteContent.h"

#include "analysis/PushDetectionSettings.h"

#include "results/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace qv::app {

namespace {

using analysis::PushFigure;
using analysis::TargetRating;

// The text every figure shows when its value is absent.
const QString kNone = QStringLiteral("-");

// The unit text is appended directly, so each unit carries its own leading space. An empty
// optional gives the dash.
QString number(const std::optional<double>& value, int decimals, const char* unit)
{
    if (!value)
        return kNone;
    return QString::fromStdString(results::fixedText(*value, 0, decimals))
        + QString::fromUtf8(unit);
}

// Divides by 1000 to give seconds with one decimal. Negative counts are clamped to zero, which
// keeps the time left from going below zero once the samples pass the attempt's length.
QString seconds(int32_t samples)
{
    return QString::fromStdString(results::fixedText(std::max(samples, 0) / 1000.0, 0, 1))
        + QStringLiteral(" s");
}

// Walks back from the newest push and returns the first whose span is not cut. Returns null when
// there are no pushes or every push is cut.
const analysis::Push* lastWholePush(std::span<const analysis::Push> pushes)
{
    for (auto it = pushes.rbegin(); it != pushes.rend(); ++it)
        if (!it->span.cut())
            return &*it;
    return nullptr;
}

// The flag coaches use (10 and 15 %), in colour when no target rates it.
render::AthleteFigure balanceFigure(
    const std::optional<double>& balance, const analysis::Targets& targets)
{
    // No detail and no rating yet; this is what comes back when the balance is unknown.
    render::AthleteFigure figure { QStringLiteral("Left - right"), kNone, {}, {} };
    if (!balance)
        return figure;
    // The value shows only the size; the side goes into the detail.
    figure.value = number(std::fabs(*balance), 1, " %");
    const analysis::AsymmetryBand band = analysis::asymmetryBand(*balance);
    // a side only where the shown figure has one
    const double shown = std::round(*balance * 10.0) / 10.0;
    // Checked on the rounded value, so a balance of 0.04 that shows as 0.0 reads "even" and names
    // no side.
    figure.detail = shown > 0 ? QStringLiteral("left stronger")
        : shown < 0           ? QStringLiteral("right stronger")
                              : QStringLiteral("even");
    // The band adds the threshold it crossed; the band itself comes from asymmetryBand.
    if (band == analysis::AsymmetryBand::Uneven)
        figure.detail += QStringLiteral(" (15 % or more)");
    else if (band == analysis::AsymmetryBand::Watch)
        figure.detail += QStringLiteral(" (10 % or more)");
    // A set asymmetry target rates the figure. Without one, the band alone colours it: Uneven as
    // outside and Watch as near, and any other balance stays unrated.
    figure.rating = targets.asymmetry.set()       ? analysis::rateAsymmetry(targets, balance)
        : band == analysis::AsymmetryBand::Uneven ? TargetRating::Outside
        : band == analysis::AsymmetryBand::Watch  ? TargetRating::Near
                                                  : TargetRating::Unrated;
    return figure;
}

// A detail in body weights appears only when that ratio is known, with two decimals.
render::AthleteFigure peakFigure(const QString& title, const std::optional<double>& newtons,
    const std::optional<double>& bodyWeights, TargetRating rating)
{
    return { title, number(newtons, 0, " N"),
        bodyWeights ? number(bodyWeights, 2, " \u00d7 body weight") : QString(), rating };
}

render::AthleteFigure countFigure(
    const AthleteState& state, const analysis::Targets& targets, const analysis::Push* last)
{
    // When the targets can count pushes within target, the figure shows "within of whole".
    // Otherwise it falls back to the whole-push count and the leg of the last whole push.
    if (const auto count = analysis::pushesWithinTarget(targets, state.pushes))
        return { QStringLiteral("On target"),
            QStringLiteral("%1 of %2").arg(count->within).arg(count->whole),
            QStringLiteral("pushes within target"), TargetRating::Unrated };
    // Missing figures count as zero pushes.
    const int32_t whole = state.figures ? state.figures->wholePushes : 0;
    return { QStringLiteral("Pushes"), QString::number(whole),
        last ? QString::fromStdString("last push " + analysis::legText(last->span.leg)) : QString(),
        TargetRating::Unrated };
}

} // namespace

render::AthleteScreenContent athleteContent(
    const AthleteState& state, const analysis::Targets& targets)
{
    render::AthleteScreenContent content;
    // With no test, only the waiting text is filled; the trace, footer and figures stay empty.
    if (state.phase == AthletePhase::NoTest) {
        content.waiting = QStringLiteral("Waiting for a force or power test (Exercise > Perform)");
        return content;
    }
    // The state counts attempts from 0, so attempt 0 shows as "Attempt 1".
    const QString attempt = QStringLiteral("Attempt %1").arg(state.attempt + 1);
    content.trace = state.trace;
    content.footer = QString::fromStdString(analysis::targetsLine(targets, {}));
    // Null until a whole push exists; the heading and the figures below depend on it.
    const analysis::Push* last = lastWholePush(state.pushes);
    const analysis::AttemptFigures none;
    // A default-made AttemptFigures is used when none are given, so the code below needs no null
    // checks.
    const analysis::AttemptFigures& figures = state.figures ? *state.figures : none;
    switch (state.phase) {
    case AthletePhase::Prepared:
        // A prepared attempt returns early, without the balance and count figures.
        content.heading = attempt + QStringLiteral(": ready, waiting for START");
        return content;
    case AthletePhase::Recording: {
        // The push number is the count of all pushes so far, cut ones included, and appears only
        // once a whole push exists.
        content.heading = state.waitingForStartForce
            ? attempt + QStringLiteral(": waiting for the start force")
            : attempt + (last ? QStringLiteral(": push %1").arg(state.pushes.size()) : QString());
        // Shows the time elapsed, then the time left.
        content.time = seconds(state.samples) + QStringLiteral("   ")
            + seconds(state.attemptLength - state.samples) + QStringLiteral(" left");
        // The live rate covers at most the last kStrokeRatePushes pushes; with 3 pushes so far,
        // the span holds 3.
        const std::span<const analysis::Push> recent
            = state.pushes.last(std::min(state.pushes.size(), kStrokeRatePushes));
        const analysis::Push noPush {};
        // Before any whole push, the figures read from a default push, and the peak stays unrated.
        const analysis::Push& p = last ? *last : noPush;
        content.figures = {
            peakFigure(QStringLiteral("Net peak force"), p[PushFigure::NetPeak],
                p[PushFigure::NetPeakPerWeight],
                last ? analysis::ratePeak(targets, p) : TargetRating::Unrated),
            { QStringLiteral("Impulse"), number(p[PushFigure::Impulse], 1, " N s"), {}, {} },
            { QStringLiteral("Work"), number(p[PushFigure::Work], 0, " J"), {}, {} },
        };
        // The rate and its detail use the same span, so the detail names how many pushes the rate
        // covered.
        const std::optional<double> rate = analysis::summarisePushes(recent).strokeRate;
        content.figures.push_back({ QStringLiteral("Stroke rate"), number(rate, 0, " /min"),
            QStringLiteral("last %1 pushes").arg(recent.size()),
            analysis::rateStrokeRate(targets, rate) });
        break;
    }
    case AthletePhase::BetweenAttempts: {
        content.heading = attempt + QStringLiteral(" ended: ")
            + QString::fromStdString(analysis::wholePushesText(figures.wholePushes));
        content.time = seconds(state.samples);
        // Between attempts, every figure is the attempt's mean.
        const std::optional<double>& peak = figures.meanOf(PushFigure::NetPeak);
        const std::optional<double>& perWeight = figures.meanOf(PushFigure::NetPeakPerWeight);
        // The peak is rated on the per-weight mean when the targets set a per-weight peak, and
        // otherwise on the mean in newtons.
        content.figures = {
            peakFigure(QStringLiteral("Mean net peak force"), peak, perWeight,
                analysis::rateFigure(targets.peak, targets.peakPerWeight ? perWeight : peak)),
            { QStringLiteral("Mean impulse"),
                number(figures.meanOf(PushFigure::Impulse), 1, " N s"), {}, {} },
            { QStringLiteral("Mean work"), number(figures.meanOf(PushFigure::Work), 0, " J"), {},
                {} },
            { QStringLiteral("Stroke rate"), number(figures.strokeRate, 0, " /min"),
                QStringLiteral("whole attempt"),
                analysis::rateStrokeRate(targets, figures.strokeRate) },
        };
        break;
    }
    case AthletePhase::NoTest:
        break;
    }
    // Both recording and between-attempts end here, so balance and count are always the last two
    // figures.
    content.figures.push_back(balanceFigure(figures.peakBalance, targets));
    content.figures.push_back(countFigure(state, targets, last));
    return content;
}

} // namespace qv::app
