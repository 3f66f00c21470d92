#pragma once

#include <cstdint>
#include <vector>

namespace qv::render {

// Tick loops stop after this many ticks; more would only paint a solid bar.
inline constexpr int kMaxTicks = 2000;

// Step of a side axis: `axisStep`, or a tenth of the range when it is below
// 1; never below 1, so the tick loop always ends.
int32_t sideAxisStep(int32_t axisMin, int32_t axisMax, int32_t axisStep);

// Step of the time axis: a tenth of the window, at least 1.
int32_t timeAxisStep(int32_t windowStart, int32_t windowEnd);

// Tick values from `lowest` upward by `step` while not above `highest`;
// none when lowest > highest. A step below 1 counts as 1.
std::vector<int64_t> tickValues(int64_t lowest, int64_t highest, int64_t step);

// extent / (last - first); 0 for an empty range, so nothing divides by zero
// and every point of such an axis lands on its origin.
double scaleFactor(int extent, int64_t first, int64_t last);

// The one point mapping of both graphs, on screen and paper, for full and
// live drawing alike.
inline int mapX(int left, int64_t index, int64_t first, double factor)
{
    return left + static_cast<int>(static_cast<double>(index - first) * factor);
}

inline int mapY(int bottom, double value, int64_t axisMin, double factor)
{
    return bottom - static_cast<int>((value - static_cast<double>(axisMin)) * factor);
}

// A value limited to the axis: above the maximum becomes the maximum, then
// below the minimum becomes the minimum (a NaN counts as below).
inline float clampToAxis(float value, int32_t axisMin, int32_t axisMax)
{
    if (value > static_cast<float>(axisMax))
        value = static_cast<float>(axisMax);
    if (!(value >= static_cast<float>(axisMin)))
        value = static_cast<float>(axisMin);
    return value;
}

} // namespace qv::render
