#pragma once

#include <cmath>
#include <cstdint>

namespace qv::core {

// The five calibration values, in the order they take in the calibration
// file and in measurement files.
struct CalibrationSet {
    float forceOffset = 148.0f; // raw channel-1 units with no load
    float forceFactor = 1.0f; // N per raw unit
    int32_t testTime = 10; // s, length of one force-test attempt
    int32_t startForce = 50; // N, force that starts a force test
    float speedFactor = 1.0f; // km/h x raw units

    bool operator==(const CalibrationSet&) const = default;
};

// The offset the router subtracts: forceOffset truncated toward zero, 0 for a
// damaged value outside int32.
inline int32_t truncatedForceOffset(float forceOffset)
{
    return std::fabs(forceOffset) < 2.0e9f ? static_cast<int32_t>(forceOffset) : 0;
}

} // namespace qv::core
