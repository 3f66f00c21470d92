#pragma once

#include "CalibrationSet.h"

#include <string>

namespace qv::core {

// Why a calibration cannot be right, empty when it can: a force or speed
// factor that is not a positive finite number, an offset that is not
// finite, a test time outside 1 to 60 s or a start force outside 0 to
// 6000 N. Such values come only from a damaged file; converted, they turn
// every reading into nan or inf.
std::string calibrationFault(const CalibrationSet& calibration);

} // namespace qv::core
