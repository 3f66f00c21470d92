#include "Baseline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv::analysis {

namespace {

// Fine enough that a band spans several bins, coarse enough to stay cheap.
constexpr double kBinsPerBand = 16.0;
constexpr std::size_t kMaxBins = 1 << 14;
constexpr std::size_t kStride = 4;

} // namespace

double bandWidth(double quantum)
{
    return std::max(10.0, 8.0 * std::fabs(quantum));
}

Baseline findBaseline(std::span<const float> force, double quantum)
{
    if (force.empty())
        return {};
    // Every fourth sample is plenty (a full attempt still gives thousands in
    // the band), and four times cheaper.
    float low = force[0];
    float high = force[0];
    for (std::size_t i = 0; i < force.size(); i += kStride) {
        low = std::min(low, force[i]);
        high = std::max(high, force[i]);
    }
    const double band = bandWidth(quantum);
    const double bin = std::max(band / kBinsPerBand, (double(high) - low) / double(kMaxBins - 1));
    const std::size_t bins = std::size_t((double(high) - low) / bin) + 1;
    // Per bin the count, and the sum and the sum of squares about `low`, so
    // the band's mean and spread need no second look at the samples.
    std::vector<uint32_t> counts(bins);
    std::vector<double> sums(bins);
    std::vector<double> squares(bins);
    const float perBin = float(1.0 / bin);
    std::size_t counted = 0;
    for (std::size_t i = 0; i < force.size(); i += kStride, ++counted) {
        const float d = force[i] - low;
        const std::size_t at = std::min(bins - 1, std::size_t(d * perBin));
        ++counts[at];
        sums[at] += d;
        squares[at] += double(d) * d;
    }

    // The median bin bounds the search: the baseline lies in the lower half.
    std::size_t medianBin = 0;
    for (std::size_t seen = 0; medianBin < bins; ++medianBin) {
        seen += counts[medianBin];
        if (2 * seen >= counted)
            break;
    }
    const std::size_t width = std::max<std::size_t>(1, std::size_t(band / bin));
    std::size_t best = 0;
    uint64_t bestCount = 0;
    uint64_t count = 0;
    for (std::size_t last = 0; last <= std::min(medianBin + width / 2, bins - 1); ++last) {
        count += counts[last];
        if (last >= width)
            count -= counts[last - width];
        if (count > bestCount) {
            bestCount = count;
            best = last + 1 >= width ? last + 1 - width : 0;
        }
    }

    double n = 0.0;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (std::size_t b = best; b < std::min(best + width, bins); ++b) {
        n += counts[b];
        sum += sums[b];
        sumOfSquares += squares[b];
    }
    if (n == 0.0)
        return { low, 0.0 };
    const double mean = sum / n;
    return { low + mean, std::sqrt(std::max(0.0, sumOfSquares / n - mean * mean)) };
}

} // namespace qv::analysis
