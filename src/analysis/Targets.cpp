/*
 * Rates figures against the coach's bands and writes the one-line targets text. rateFigure is the
 * shared test. The peak, stroke-rate and asymmetry raters only choose the value to pass it: the
 * peak in N or in body weights as peakPerWeight says, and the asymmetry as its size without sign.
 * pushesWithinTarget counts the whole pushes that have a peak. targetsLine lists the set bands in
 * a fixed order and then appends that count.
 */
#include "Targets.h"

#include "PushTable.h"

#include "results/NumberText.h"

#include <cmath>

namespace qv::analysis {

namespace {

// How far outside its band a figure still counts as near: a tenth of the
// edge it missed.
constexpr double kNearShare = 0.10;

std::string bandText(
    const results::NumberText& number, const TargetBand& band, int decimals, const char* unit)
{
    // With both edges set, the unit follows only the high edge, as in "1.20 to 1.60 body weights".
    // An open band reads "from X" or "up to X".
    const auto value = [&](double v) { return number.fixed(v, 0, decimals) + unit; };
    if (band.low && band.high)
        return number.fixed(*band.low, 0, decimals) + " to " + value(*band.high);
    return band.low ? "from " + value(*band.low) : "up to " + value(*band.high);
}

} // namespace

TargetRating rateFigure(const TargetBand& band, const std::optional<double>& value)
{
    // A missing value, or one that is NaN or infinite, is Unrated rather than Outside.
    if (!band.set() || !value || !std::isfinite(*value))
        return TargetRating::Unrated;
    const double v = *value;
    // The near margin is a tenth of the missed edge's size. With a low edge of 100, the value 92
    // is at least 90, so it is Near, while 85 is Outside. fabs keeps the margin outward for a
    // negative edge; at an edge of 0 the margin is 0, so any miss is Outside.
    if (band.low && v < *band.low)
        return v >= *band.low - kNearShare * std::fabs(*band.low) ? TargetRating::Near
                                                                  : TargetRating::Outside;
    if (band.high && v > *band.high)
        return v <= *band.high + kNearShare * std::fabs(*band.high) ? TargetRating::Near
                                                                    : TargetRating::Outside;
    // A value exactly on an edge counts as inside.
    return TargetRating::Inside;
}

std::optional<double> targetPeak(const Targets& targets, const Push& push)
{
    return push[targets.peakPerWeight ? PushFigure::NetPeakPerWeight : PushFigure::NetPeak];
}

TargetRating ratePeak(const Targets& targets, const Push& push)
{
    return rateFigure(targets.peak, targetPeak(targets, push));
}

TargetRating rateStrokeRate(const Targets& targets, const std::optional<double>& perMinute)
{
    return rateFigure(targets.strokeRate, perMinute);
}

TargetRating rateAsymmetry(const Targets& targets, const std::optional<double>& balance)
{
    // Only the size is rated, so a balance of -7 and one of +7 rate the same.
    return rateFigure(
        targets.asymmetry, balance ? std::optional<double>(std::fabs(*balance)) : std::nullopt);
}

std::optional<WithinTarget> pushesWithinTarget(const Targets& targets, std::span<const Push> pushes)
{
    if (!targets.peak.set())
        return std::nullopt;
    WithinTarget count;
    for (const Push& push : pushes) {
        // Cut pushes, and pushes without a peak in the band's unit, are not counted in `whole`, so
        // `whole` can be less than the number of pushes.
        if (push.span.cut() || !targetPeak(targets, push))
            continue;
        ++count.whole;
        if (ratePeak(targets, push) == TargetRating::Inside)
            ++count.within;
    }
    // With no push counted, the result is empty, so the line never reads "0 of 0".
    if (count.whole == 0)
        return std::nullopt;
    return count;
}

std::string targetsLine(const Targets& targets, std::span<const Push> pushes)
{
    if (!targets.any())
        return {};
    const results::NumberText number;
    std::string line = "Targets:";
    std::string sep = " ";
    if (targets.peak.set()) {
        line += sep + "net peak force "
            + (targets.peakPerWeight
                    ? bandText(number, targets.peak, figureDecimals(PushFigure::NetPeakPerWeight),
                        " body weights")
                    : bandText(number, targets.peak, figureDecimals(PushFigure::NetPeak), " N"));
        // The separator becomes ", " after the first band, so only the first band follows
        // "Targets:" with a bare space.
        sep = ", ";
    }
    if (targets.strokeRate.set()) {
        line += sep + "stroke rate " + bandText(number, targets.strokeRate, 1, "/min");
        sep = ", ";
    }
    if (targets.asymmetry.set())
        line += sep + "left against right " + bandText(number, targets.asymmetry, 1, " %");
    // The count is appended only when a peak band is set and at least one push was counted.
    if (const auto count = pushesWithinTarget(targets, pushes))
        line += "; " + std::to_string(count->within) + " of " + std::to_string(count->whole)
            + " pushes within target";
    return line;
}

} // namespace qv::analysis
