#pragma once

#include "CursorReadouts.h"

#include "core/CalibrationSet.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv::render {

// The readout sums of `readoutSums`, bit for bit, without converting every
// sample on every cursor step: the converted values of the attempt are kept,
// and so are the running sums from XL, so a step of XR reads one of them and
// a step of XL adds the kept values again from there.
// Kept sums: bench readoutStep plain vs kept; proved equal by keptSumsEqualPlainSums
class KeptReadoutSums {
public:
    ReadoutSums sums(const CursorReadoutInput& input);

private:
    struct Key {
        const core::MeasurementRecord* record = nullptr;
        uint64_t generation = 0;
        core::CalibrationSet calibration;
        int32_t attempt = 0;
        int32_t y1Quantity = 0;
        int32_t y2Quantity = 0;

        bool operator==(const Key&) const = default;
    };

    std::optional<Key> key_;
    std::vector<float> y1Values_;
    std::vector<float> y2Values_;
    // running sums from `from_`: element k holds the sum up to from_ + k
    int32_t from_ = 0;
    std::vector<ReadoutSums> running_;
};

} // namespace qv::render
