/*
 * Keeps the curve graph's window and its two cursors as plain integers and moves them by fixed
 * rules. Each move returns whether anything changed. step keeps left at or after windowStart,
 * keeps right at or before windowEnd, and keeps at least one sample between the cursors. placeLeft
 * and placeRight only keep the cursors apart and in order. The window bound is left to the
 * caller's sample.
 */
#include "CurveCursors.h"

#include "core/MeasurementRecord.h"

#include <algorithm>

namespace qv::app {

void CurveCursors::showWhole(int32_t count)
{
    windowStart = left = 0;
    windowEnd = right = count;
}

void CurveCursors::zoom()
{
    windowStart = left;
    windowEnd = right;
}

bool CurveCursors::step(Step step)
{
    switch (step) {
    case Step::LeftLeft:
        if (left <= windowStart)
            return false;
        --left;
        return true;
    case Step::LeftRight:
        // With left at 4 and right at 5, the left cursor cannot step right.
        if (left >= right - 1)
            return false;
        ++left;
        return true;
    case Step::RightLeft:
        if (right <= left + 1)
            return false;
        --right;
        return true;
    case Step::RightRight:
        if (right >= windowEnd)
            return false;
        ++right;
        return true;
    }
    return false;
}

std::optional<int64_t> CurveCursors::sampleAt(
    int x, int plotLeft, int plotRight, double pixelsPerSample) const
{
    if (x < plotLeft || x >= plotRight || pixelsPerSample <= 0.0)
        return std::nullopt;
    // With x at 110, plotLeft at 100 and 2 pixels per sample, this gives sample 5 past
    // windowStart. The fraction is truncated.
    return static_cast<int64_t>((x - plotLeft) / pixelsPerSample) + windowStart;
}

bool CurveCursors::placeLeft(int64_t sample)
{
    if (sample == left || sample >= right)
        return false;
    left = static_cast<int32_t>(sample);
    return true;
}

bool CurveCursors::placeRight(int64_t sample)
{
    if (sample == right || sample <= left)
        return false;
    right = static_cast<int32_t>(sample);
    return true;
}

bool CurveCursors::span(int32_t onset, int32_t end)
{
    const int32_t from = std::max(onset, windowStart);
    const int32_t to = std::min(end, windowEnd);
    // An empty clipped span, or one equal to the current cursors, moves nothing.
    if (from >= to || (from == left && to == right))
        return false;
    left = from;
    right = to;
    return true;
}

bool CurveCursors::cut(core::MeasurementRecord& record, int32_t attempt)
{
    if (attempt < 0 || attempt >= core::kMaxAttempts || left < 0)
        return false;
    // the samples kept must lie inside the attempt's storage
    const int32_t n = std::min(right, core::SampleStore::kChannelLength - 1) - left;
    if (n < 0)
        return false;
    record.sampleCount[std::size_t(attempt)] = n;
    int32_t* force = record.samples.force(attempt);
    int32_t* speed = record.samples.speed(attempt);
    if (left > 0) { // the kept samples move down, within the same storage
        // The copy takes n+1 samples, the right cursor's sample included. The destination begins
        // below the source, and std::copy allows that for overlapping ranges.
        std::copy(force + left, force + left + n + 1, force);
        std::copy(speed + left, speed + left + n + 1, speed);
    }
    // The generation count marks the record's samples as changed.
    ++record.generation;
    showWhole(n);
    return true;
}

} // namespace qv::app
