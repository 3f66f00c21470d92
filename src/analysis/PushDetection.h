#pragma once

#include "PushDetectionSettings.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qv::analysis {

// Where one push lies in its attempt, as sample indices (one per ms):
// `onset` is the last sample at the baseline before the rise, `end` the
// first one back at it, `peak` the highest sample in between.
struct PushSpan {
    int32_t onset = 0;
    int32_t end = 0;
    int32_t peak = 0;
    bool cutAtStart = false; // the attempt began inside the push
    bool cutAtEnd = false; // the attempt ended inside it

    bool cut() const { return cutAtStart || cutAtEnd; }
    bool operator==(const PushSpan&) const = default;
};

// The pushes of one attempt's force, in order. Rises are found with
// hysteresis (above baseline + enterLevel to begin, below baseline +
// leaveLevel to end), then each is widened by walking back and forward to
// the baseline, so the edges are the push's own, not the levels'. The walk
// stops at 1.5 `noise` above the baseline: noise lifts a baseline sample
// that high seldom, and so seldom carries the walk into the baseline before
// the push, while a rising push leaves that level within a few samples. Ripples
// (see PushDetectionSettings) that touch a neighbouring push without the
// force coming back to the baseline in between become part of it; other
// ripples are dropped. A push is cut when the walk runs into the attempt's
// first or last sample without reaching the baseline; cut pushes are kept
// whatever their length and peak.
std::vector<PushSpan> findPushes(std::span<const float> force, double baseline, double noise,
    const PushDetectionSettings& settings);

} // namespace qv::analysis
