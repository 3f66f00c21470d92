#pragma once

#include <cstdint>

namespace qv::app {

// The weight and speed of the calibration dialog as last taken over; the
// next opening during the program's run shows them again.
struct CalibrationFields {
    int32_t weightKg = 5;
    int32_t speedKmh = 20;
};

} // namespace qv::app
