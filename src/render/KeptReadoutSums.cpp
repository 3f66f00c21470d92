/*
 * Keeps every converted sample of the selected attempt for the two quantities shown, and sums only
 * the range between the cursors. The kept values are rebuilt when the attempt's samples or either
 * quantity change.
 */
#include "KeptReadoutSums.h"

#include "results/SignalConversion.h"

#include <algorithm>

namespace qv::render {

namespace {

// Every sample of the attempt's storage converted, as the plain sums read
// them; an attempt outside the storage reads as zeros.
std::vector<float> convertedValues(const CursorReadoutInput& in, int32_t quantity)
{
    // The vector is full length even for an invalid attempt, so the summing loop can index it
    // without further checks.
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
    // Without a record there is nothing to key the cache on, so the plain sums are used.
    if (!in.record)
        return readoutSums(in);
    const Key key { AttemptSamplesKey::of(in.record, in.selectedAttempt), in.y1Quantity,
        in.y2Quantity };
    // On the first call key_ is empty and never equals a key, so the values are always converted
    // once.
    if (key_ != key) {
        y1Values_ = convertedValues(in, in.y1Quantity);
        y2Values_ = convertedValues(in, in.y2Quantity);
        key_ = key;
    }
    ReadoutSums sums;
    // The cursor range is clipped to the storage; example: cursors -5..9999 sum indexes 0 through
    // kChannelLength-1. Left beyond right sums nothing and returns zeros.
    const int32_t last = std::min(in.cursorRight, core::SampleStore::kChannelLength - 1);
    for (int32_t i = std::max(in.cursorLeft, 0); i <= last; ++i) {
        sums.y1 = sums.y1 + y1Values_[std::size_t(i)];
        sums.y2 = sums.y2 + y2Values_[std::size_t(i)];
    }
    return sums;
}

} // namespace qv::render
