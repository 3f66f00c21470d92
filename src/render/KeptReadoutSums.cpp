#include "KeptReadoutSums.h"

#include "results/SignalConversion.h"

#include <algorithm>

namespace qv::render {

namespace {

// Every sample of the attempt's storage converted, as the plain sums read
// them; an attempt outside the storage reads as zeros.
std::vector<float> convertedValues(const CursorReadoutInput& in, int32_t quantity)
{
    std::vector<float> values(core::SampleStore::kChannelLength, 0.0f);
    if (in.selectedAttempt < 0 || in.selectedAttempt >= core::kMaxAttempts)
        return values;
    for (int32_t i = 0; i < core::SampleStore::kChannelLength; ++i)
        values[std::size_t(i)] = results::convertSample(
            *in.record, i, static_cast<core::Quantity>(quantity), in.selectedAttempt);
    return values;
}

// The sums up to `last` from low + k for each lane k, each added one by one
// from its own start exactly as the plain sums add them.
std::array<ReadoutSums, KeptReadoutSums::kAheadLanes> aheadSums(
    const std::vector<float>& y1, const std::vector<float>& y2, int32_t low, int32_t last)
{
    constexpr int32_t lanes = KeptReadoutSums::kAheadLanes;
    std::array<float, lanes> s1 {};
    std::array<float, lanes> s2 {};
    // until every lane has started, each goes on its own
    const int32_t together = std::min(low + lanes - 1, last + 1);
    for (int32_t k = 0; k < lanes; ++k)
        for (auto i = low + k; i < together; ++i) {
            s1[std::size_t(k)] = s1[std::size_t(k)] + y1[std::size_t(i)];
            s2[std::size_t(k)] = s2[std::size_t(k)] + y2[std::size_t(i)];
        }
    for (auto i = std::size_t(together); i <= std::size_t(last); ++i)
        for (std::size_t k = 0; k < lanes; ++k) {
            s1[k] = s1[k] + y1[i];
            s2[k] = s2[k] + y2[i];
        }
    std::array<ReadoutSums, lanes> sums;
    for (std::size_t k = 0; k < lanes; ++k)
        sums[k] = { s1[k], s2[k] };
    return sums;
}

} // namespace

ReadoutSums KeptReadoutSums::sums(const CursorReadoutInput& in)
{
    if (!in.record)
        return readoutSums(in);
    const Key key { AttemptSamplesKey::of(in.record, in.selectedAttempt), in.y1Quantity,
        in.y2Quantity };
    if (key_ != key) {
        y1Values_ = convertedValues(in, in.y1Quantity);
        y2Values_ = convertedValues(in, in.y2Quantity);
        running_.clear();
        running_.reserve(core::SampleStore::kChannelLength);
        aheadLast_ = -1;
        key_ = key;
    }
    const int32_t first = std::max(in.cursorLeft, 0);
    const int32_t last = std::min(in.cursorRight, core::SampleStore::kChannelLength - 1);
    if (first > last)
        return {};
    const bool xlMoved = first != lastFirst_;
    const int32_t before = lastFirst_;
    lastFirst_ = first;
    if (!xlMoved)
        return runningSum(first, last);
    if (last != aheadLast_ || first < aheadFirst_ || first >= aheadFirst_ + kAheadLanes) {
        aheadFirst_ = first > before ? first : std::max(first - kAheadLanes + 1, 0);
        aheadLast_ = last;
        ahead_ = aheadSums(y1Values_, y2Values_, aheadFirst_, last);
    }
    return ahead_[std::size_t(first - aheadFirst_)];
}

ReadoutSums KeptReadoutSums::runningSum(int32_t first, int32_t last)
{
    if (first != from_) {
        running_.clear();
        from_ = first;
    }
    // both sums in one pass: two chains of dependent additions overlap
    ReadoutSums sum = running_.empty() ? ReadoutSums {} : running_.back();
    for (auto i = std::size_t(from_) + running_.size(); i <= std::size_t(last); ++i) {
        sum.y1 = sum.y1 + y1Values_[i];
        sum.y2 = sum.y2 + y2Values_[i];
        running_.push_back(sum);
    }
    return running_[std::size_t(last - from_)];
}

} // namespace qv::render
