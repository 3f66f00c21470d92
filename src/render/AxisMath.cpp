/*
 * Integer arithmetic for axis ticks and scaling. It works in int64, so even a range from INT32_MIN
 * to INT32_MAX cannot overflow before steps are clamped back into 1..INT32_MAX.
 */
#include "AxisMath.h"

#include <algorithm>

namespace qv::render {

int32_t sideAxisStep(int32_t axisMin, int32_t axisMax, int32_t axisStep)
{
    int64_t step = axisStep;
    if (step < 1)
        step = (int64_t { axisMax } - axisMin) / 10;
    return static_cast<int32_t>(std::clamp<int64_t>(step, 1, INT32_MAX));
}

int32_t timeAxisStep(int32_t windowStart, int32_t windowEnd)
{
    const int64_t step = (int64_t { windowEnd } - windowStart) / 10;
    return static_cast<int32_t>(std::clamp<int64_t>(step, 1, INT32_MAX));
}

std::vector<int64_t> tickValues(int64_t lowest, int64_t highest, int64_t step)
{
    std::vector<int64_t> ticks;
    step = std::max<int64_t>(step, 1);
    // The kMaxTicks cap ends the loop even when highest lies far above lowest.
    for (int64_t v = lowest; v <= highest && int(ticks.size()) < kMaxTicks; v += step)
        ticks.push_back(v);
    return ticks;
}

double scaleFactor(int extent, int64_t first, int64_t last)
{
    if (last == first)
        return 0.0;
    return static_cast<double>(extent) / static_cast<double>(last - first);
}

} // namespace qv::render
