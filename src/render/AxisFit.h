#pragma once

#include "core/GraphSettings.h"
#include "core/MeasurementRecord.h"

#include <cstdint>
#include <optional>

namespace qv::render {

// An axis as Graph setup stores it: whole units from `min` to `max` with a
// tick every `step`.
struct AxisFit {
    int32_t min = 0;
    int32_t max = 0;
    int32_t step = 0;

    bool operator==(const AxisFit&) const = default;
};

// The largest step of 1, 2 or 5 times a power of ten that is not above
// `rough`; 1 below that.
int32_t readableStep(double rough);

// The axis holding `low` to `high` and zero, its ends on whole steps of a
// readable step: five to a dozen steps from end to end. Values beyond what the axis can
// store are held to it; a range of nothing gives one step above zero.
AxisFit fitAxis(double low, double high);

// The lowest and highest value of `quantity` over the samples `from` to
// `to` of an attempt; none without samples there.
struct ValueRange {
    double low = 0.0;
    double high = 0.0;
};
std::optional<ValueRange> quantityRange(const core::MeasurementRecord& record, int32_t attempt,
    int32_t quantity, int32_t from, int32_t to);

} // namespace qv::render
