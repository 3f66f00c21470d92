/*
 * Fits graph axes to data. quantityRange finds the finite extremes of one converted quantity over
 * a sample span, and fitAxis turns such extremes into whole-step integer bounds through
 * readableStep.
 */
#include "AxisFit.h"

#include "results/SignalConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::render {

namespace {

// Ticks a fitted axis aims at: enough to read, few enough for their labels.
constexpr double kTicksAimed = 5.0;
// An axis's values stay well inside int32, whatever a sample holds.
constexpr double kLargestValue = 1e9;

} // namespace

int32_t readableStep(double rough)
{
    // Below 2, and for NaN, the step is 1.
    if (!(rough >= 2.0))
        return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    // Tries 5 and then 2 times the decade: rough 37 gives decade 10, where 50 is too big, so 20;
    // rough 7 gives 5.
    for (const double m : { 5.0, 2.0 })
        if (m * decade <= rough)
            return static_cast<int32_t>(m * decade);
    return static_cast<int32_t>(decade);
}

AxisFit fitAxis(double low, double high)
{
    low = std::clamp(std::isnan(low) ? 0.0 : low, -kLargestValue, kLargestValue);
    high = std::clamp(std::isnan(high) ? 0.0 : high, -kLargestValue, kLargestValue);
    // the axes of a skater's curves start at zero
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    const int32_t step = readableStep((high - low) / kTicksAimed);
    const double s = step;
    // Example: low -3 and high 120 give rough 24.6, step 20, min -20 and max 120.
    auto min = static_cast<int32_t>(std::floor(low / s) * s);
    auto max = static_cast<int32_t>(std::ceil(high / s) * s);
    // A zero range (both ends 0, step 1) gives 0 to 1 here.
    if (max <= min)
        max = min + step;
    return { min, max, step };
}

std::optional<ValueRange> quantityRange(const core::MeasurementRecord& record, int32_t attempt,
    int32_t quantity, int32_t from, int32_t to)
{
    if (attempt < 0 || attempt >= core::kMaxAttempts)
        return std::nullopt;
    from = std::max(from, 0);
    // The end is held to the attempt's sample count and the channel's last index.
    to = std::min(
        { to, record.sampleCount[std::size_t(attempt)], core::SampleStore::kChannelLength - 1 });
    if (from > to)
        return std::nullopt;
    std::vector<float> values(std::size_t(to - from + 1));
    results::convertSamples(record, attempt, static_cast<core::Quantity>(quantity), from, values);
    std::optional<ValueRange> range;
    for (const float v : values) {
        // NaN values are skipped, so a span holding only NaN yields no range.
        if (std::isnan(v))
            continue;
        if (!range)
            range = ValueRange { v, v };
        range->low = std::min<double>(range->low, v);
        range->high = std::max<double>(range->high, v);
    }
    return range;
}

} // namespace qv::render
