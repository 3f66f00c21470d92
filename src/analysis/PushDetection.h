#pragma once

#include "PushDetectionSettings.h"

#include <cstdint>

namespace qv::analysis {

// Where one push lies in its attempt, as sample indices (one per ms):
// `onset` is the last sample at the baseline before the rise, `end` the
// first one back at it, `peak` the highest filtered sample in between.
struct PushSpan {
    int32_t onset = 0;
    int32_t end = 0;
    int32_t peak = 0;
    bool cutAtStart = false; // the attempt began inside the push
    bool cutAtEnd = false; // the attempt ended inside it
    // The plate's force without the push, just before its onset and just
    // after its end; in between it is taken to move in a straight line.
    float baselineBefore = 0.0f;
    float baselineAfter = 0.0f;
    Leg leg = Leg::Left;
    // Strokes since the previous push: 1, 2 after a missed push, 0 for an
    // extra push between two regular ones.
    int32_t strokes = 1;

    bool cut() const { return cutAtStart || cutAtEnd; }
    // The baseline under sample `i` of the push.
    double baselineAt(int32_t i) const
    {
        if (end <= onset)
            return baselineBefore;
        return baselineBefore
            + (double(baselineAfter) - baselineBefore) * double(i - onset) / double(end - onset);
    }
    bool operator==(const PushSpan&) const = default;
};

} // namespace qv::analysis
