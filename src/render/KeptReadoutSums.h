#pragma once

#include "AttemptSamplesKey.h"
#include "CursorReadouts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv::render {

// The readout sums of `readoutSums`, bit for bit, without converting every
// sample on every cursor step: the converted values of the attempt are kept,
// and so are the running sums from XL, so a step of XR reads one of them. A
// step of XL adds the kept values again, at once for the next kAheadLanes XL
// positions in the direction it moves, so a held button adds them once every
// kAheadLanes steps.
// Kept sums: bench readoutStep plain vs kept; proved equal by keptSumsEqualPlainSums
class KeptReadoutSums {
public:
    ReadoutSums sums(const CursorReadoutInput& input);

    // XL positions whose sums one pass over the values finds together; the
    // independent additions fill the gaps of one chain of dependent ones.
    static constexpr int32_t kAheadLanes = 8;

private:
    struct Key {
        AttemptSamplesKey samples;
        int32_t y1Quantity = 0;
        int32_t y2Quantity = 0;

        bool operator==(const Key&) const = default;
    };

    ReadoutSums runningSum(int32_t first, int32_t last);

    std::optional<Key> key_;
    std::vector<float> y1Values_;
    std::vector<float> y2Values_;
    int32_t lastFirst_ = 0;
    // running sums from `from_`: element k holds the sum up to from_ + k
    int32_t from_ = 0;
    std::vector<ReadoutSums> running_;
    // sums up to aheadLast_ from aheadFirst_ + k, for lane k
    int32_t aheadFirst_ = 0;
    int32_t aheadLast_ = -1;
    std::array<ReadoutSums, kAheadLanes> ahead_ {};
};

} // namespace qv::render
