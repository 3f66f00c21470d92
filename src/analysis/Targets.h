#pragma once

#include "PushFigures.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qv::analysis {

// One figure's band as the coach sets it; either edge may be open.
struct TargetBand {
    std::optional<double> low;
    std::optional<double> high;

    bool set() const { return low || high; }
    bool operator==(const TargetBand&) const = default;
};

// How a figure stands against its band: inside it, outside but within 10 %
// of the nearer edge's value, further out; Unrated without a band or a
// figure.
enum class TargetRating { Unrated, Inside, Near, Outside };

TargetRating rateFigure(const TargetBand& band, const std::optional<double>& value);

// What the coach aims the skater at: the net peak force (in N, or in body
// weights), the stroke rate (strokes a minute) and the left against right
// asymmetry of the net peak (its size in %, whichever leg is stronger).
struct Targets {
    TargetBand peak;
    bool peakPerWeight = false;
    TargetBand strokeRate;
    TargetBand asymmetry;

    bool any() const { return peak.set() || strokeRate.set() || asymmetry.set(); }
    bool operator==(const Targets&) const = default;
};

// The push's net peak in the unit of the peak band; empty when the push
// has none (no body weight for a band in body weights).
std::optional<double> targetPeak(const Targets& targets, const Push& push);
TargetRating ratePeak(const Targets& targets, const Push& push);
TargetRating rateStrokeRate(const Targets& targets, const std::optional<double>& perMinute);
// `balance` signed, left minus right in %, as the attempt's figures give it.
TargetRating rateAsymmetry(const Targets& targets, const std::optional<double>& balance);

// The whole pushes within target: a push is when its net peak is inside the
// peak band. Stroke rate and asymmetry are figures of several pushes, so
// they rate the attempt, not a push. Empty without a peak band, or when no
// whole push has a peak in the band's unit.
struct WithinTarget {
    int32_t within = 0;
    int32_t whole = 0;
};
std::optional<WithinTarget> pushesWithinTarget(
    const Targets& targets, std::span<const Push> pushes);

// "Targets: net peak force 1.20 to 1.60 body weights, stroke rate from 45.0/min,
// left against right up to 10.0 %; 23 of 41 pushes within target"; empty
// when no target is set.
std::string targetsLine(const Targets& targets, std::span<const Push> pushes);

} // namespace qv::analysis
