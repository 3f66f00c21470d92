#pragma once

#include "AxisMath.h"
#include "CurvePlotter.h"
#include "CurveSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qv::render {

// What one pixel column of a curve draws: the values (limited to the axis)
// of its first and last sample, the lowest and highest of the samples after
// the first, and whether it holds more than one sample.
struct CurveColumn {
    int offset = 0; // from the plot's left edge
    float first = 0.0f;
    float low = 0.0f;
    float high = 0.0f;
    float last = 0.0f;
    bool several = false;
};

// Passes the samples `first`..`last` (first <= last) to `sink` one pixel
// column at a time, in order.
// Runs: bench curvesOnly vs everySegment; proved equal by render_fast_path_test sameAsEverySegment
template <typename Sink>
void scanCurveColumns(CurveSamples& samples, int32_t first, int32_t last, int32_t windowStart,
    double pixelsPerSample, Sink&& sink)
{
    auto offsetAt = [&](int64_t i) { return mapX(0, i, windowStart, pixelsPerSample); };

    // First sample after `i` that maps to another column than `offset`, at
    // most last + 1: estimated from the scale, then settled by the mapping.
    auto columnEnd = [&](int32_t i, int offset) {
        int64_t end = i + 1;
        if (pixelsPerSample > 0.0) {
            const double estimate = std::ceil((offset + 1) / pixelsPerSample) + windowStart;
            end = std::clamp<int64_t>(static_cast<int64_t>(estimate), i + 1, int64_t { last } + 1);
            while (end > i + 1 && offsetAt(end - 1) != offset)
                --end;
        }
        while (end <= last && offsetAt(end) == offset)
            ++end;
        return static_cast<int32_t>(end);
    };

    int32_t i = first;
    while (i <= last) {
        CurveColumn column;
        column.offset = offsetAt(i);
        column.first = samples.value(i);
        const int32_t end = columnEnd(i, column.offset);
        column.several = end > i + 1;
        if (column.several) {
            // Within one column only the lowest and highest value matter:
            // the mapping is monotonic in the value, so they give the ends
            // of the column's run.
            const CurveSamples::Range range = samples.extremes(i + 1, end);
            column.low = range.low;
            column.high = range.high;
            column.last = samples.value(end - 1);
        }
        sink(column);
        i = end;
    }
}

// Draws columns as one chain: the first opens it, each later one is joined
// to the one before.
class ColumnChain {
public:
    ColumnChain(CurvePlotter& plotter, int left, int bottom, int32_t axisMin, double factor)
        : plotter_(plotter)
        , left_(left)
        , bottom_(bottom)
        , axisMin_(axisMin)
        , factor_(factor)
    {
    }

    void operator()(const CurveColumn& c)
    {
        const QPoint start { left_ + c.offset, rowOf(c.first) };
        if (open_)
            plotter_.lineTo(start);
        else
            plotter_.moveTo(start);
        open_ = true;
        if (c.several)
            plotter_.runTo(rowOf(c.low), rowOf(c.high), { start.x(), rowOf(c.last) });
    }

private:
    int rowOf(float value) const { return mapY(bottom_, value, axisMin_, factor_); }

    CurvePlotter& plotter_;
    int left_;
    int bottom_;
    int32_t axisMin_;
    double factor_;
    bool open_ = false;
};

} // namespace qv::render
