#pragma once

#include "AttemptSamplesKey.h"
#include "CursorReadouts.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv::render {

// The readout sums of `readoutSums` without converting every sample on every
// cursor step: the attempt's converted values are kept and added in the same
// order, so the sums are the plain ones bit for bit.
// Kept sums: bench readoutStep plain vs kept; proved equal by keptSumsEqualPlainSums
class KeptReadoutSums {
public:
    ReadoutSums sums(const CursorReadoutInput& input);

private:
    struct Key {
        AttemptSamplesKey samples;
        int32_t y1Quantity = 0;
        int32_t y2Quantity = 0;

        bool operator==(const Key&) const = default;
    };

    std::optional<Key> key_;
    std::vector<float> y1Values_;
    std::vector<float> y2Values_;
};

} // namespace qv::render
