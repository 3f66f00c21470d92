#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::render {

// A value axis whose ends are ticks: min, min + step, ..., max.
struct ValueAxis {
    double min = 0.0;
    double max = 1.0;
    double step = 1.0; // 1, 2 or 5 times a power of ten
    int decimals = 0; // enough to tell two ticks apart
};

// The axis holding lo .. hi with at most `maxTicks` ticks (at least 2); an
// empty range is widened around its value.
ValueAxis valueAxis(double lo, double hi, int maxTicks);

// One tick of a time axis at a local calendar boundary.
struct TimeTick {
    int64_t time = 0; // seconds since 1970
    std::string label;
};

// The ticks between `first` and `last` (seconds since 1970) at the finest
// calendar step that gives at most `maxTicks` of them: 1, 3, 6 or 12 hours
// ("HH:MM", midnight as its date), 1 or 2 days or Mondays of 1 or 2 weeks ("DD.MM.YYYY"), 1, 2, 3
// or 6 months ("MM.YYYY"), or 1, 2, 5, 10 ... years ("YYYY"), in local time.
// So a single test day and a five-year season both get a handful of
// readable labels.
std::vector<TimeTick> timeTicks(int64_t first, int64_t last, int maxTicks);

} // namespace qv::render
