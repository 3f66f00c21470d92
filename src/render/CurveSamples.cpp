#include "CurveSamples.h"

#include "AxisMath.h"

#include "results/SignalConversion.h"

#include <algorithm>

namespace qv::render {

CurveSamples::CurveSamples(const core::MeasurementRecord& record, int32_t attempt, int32_t quantity,
    int32_t axisMin, int32_t axisMax)
    : record_(record)
    , attempt_(attempt)
    , quantity_(static_cast<core::Quantity>(quantity))
    , axisMin_(axisMin)
    , axisMax_(axisMax)
    , force_(record.samples.force(attempt))
    , speed_(record.samples.speed(attempt))
{
}

float CurveSamples::convert(int32_t index)
{
    return clampToAxis(
        results::convertSample(record_, index, quantity_, attempt_), axisMin_, axisMax_);
}

// Force depends on channel 1 only, speed on channel 2 only, power on both: a
// sample whose channels repeat the previous one's has its value.
float CurveSamples::value(int32_t index)
{
    const bool forceSame = quantity_ == core::Speed || force_[index] == lastForce_;
    const bool speedSame = quantity_ == core::Force || speed_[index] == lastSpeed_;
    if (!remembered_ || !forceSame || !speedSame) {
        lastForce_ = force_[index];
        lastSpeed_ = speed_[index];
        lastValue_ = convert(index);
        remembered_ = true;
    }
    return lastValue_;
}

// Force (count x factor) is monotonic in its count, and so is speed (factor
// / count, rounded) while the counts keep one sign; the axis limits keep the
// order. The extreme values of a run then lie at its extreme counts, and two
// conversions stand for all. Power, and speed counts that reach 0 or change
// sign, are converted one by one.
CurveSamples::Range CurveSamples::extremes(int32_t from, int32_t to)
{
    if (quantity_ == core::Force || quantity_ == core::Speed) {
        const int32_t* counts = quantity_ == core::Force ? force_ : speed_;
        int32_t lowest = counts[from];
        int32_t highest = lowest;
        int32_t lowIndex = from;
        int32_t highIndex = from;
        for (int32_t k = from + 1; k < to; ++k) {
            const int32_t c = counts[k];
            if (c < lowest) {
                lowest = c;
                lowIndex = k;
            } else if (c > highest) {
                highest = c;
                highIndex = k;
            }
        }
        if (quantity_ == core::Force || lowest > 0 || highest < 0) {
            const float a = value(lowIndex);
            const float b = value(highIndex);
            return { std::min(a, b), std::max(a, b) };
        }
    }
    float low = value(from);
    float high = low;
    for (int32_t k = from + 1; k < to; ++k) {
        const float v = value(k);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return { low, high };
}

} // namespace qv::render
