#pragma once

#include <cstdint>
#include <optional>

namespace qv::core {
struct MeasurementRecord;
}

namespace qv::app {

// The curve graph's window of samples and its two cursors, and the rules
// that move them, apart from the widget: a cursor never passes the other or
// leaves the window, and Cut keeps the samples between them.
struct CurveCursors {
    int32_t windowStart = 0;
    int32_t windowEnd = 0;
    int32_t left = 0;
    int32_t right = 0;

    enum class Step { LeftLeft, LeftRight, RightLeft, RightRight };

    // The whole attempt of `count` samples, the cursors at its ends.
    void showWhole(int32_t count);
    // Zoom: the window becomes the span between the cursors.
    void zoom();
    // One sample to the side; false when the cursor cannot go there.
    bool step(Step step);
    // The sample under `x` of a plot from `plotLeft` to `plotRight` (pixels,
    // right exclusive) drawn at `pixelsPerSample`; none outside the plot or
    // before the graph has a scale.
    std::optional<int64_t> sampleAt(
        int x, int plotLeft, int plotRight, double pixelsPerSample) const;
    // The left (right) cursor to `sample`, which must stay left (right) of
    // the other; false when nothing moved.
    bool placeLeft(int64_t sample);
    bool placeRight(int64_t sample);
    // Both cursors around a push from `onset` to `end`, clipped to the
    // window; false when nothing moved.
    bool span(int32_t onset, int32_t end);

    // Cut: attempt `attempt` of `record` keeps the samples from the left
    // cursor to the right one (within the attempt's storage), moved to its
    // start, and the window shows them whole. False when there is nothing
    // to keep.
    bool cut(core::MeasurementRecord& record, int32_t attempt);
};

} // namespace qv::app
