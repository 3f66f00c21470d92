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

} // namespace

ReadoutSums KeptReadoutSums::sums(const CursorReadoutInput& in)
{
    if (!in.record)
        return readoutSums(in);
    const Key key { in.record, in.record->generation, in.record->testCalibration,
        in.selectedAttempt, in.y1Quantity, in.y2Quantity };
    if (key_ != key) {
        y1Values_ = convertedValues(in, in.y1Quantity);
        y2Values_ = convertedValues(in, in.y2Quantity);
        running_.clear();
        running_.reserve(core::SampleStore::kChannelLength);
        key_ = key;
    }
    const int32_t first = std::max(in.cursorLeft, 0);
    const int32_t last = std::min(in.cursorRight, core::SampleStore::kChannelLength - 1);
    if (first > last)
        return {};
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
