#pragma once

#include "core/GraphSettings.h"
#include "core/MeasurementRecord.h"

#include <cstdint>

namespace qv::render {

// The values of one quantity of one attempt, limited to the axis, as the
// curve graph needs them: sample by sample, and as the lowest and highest
// value of a run of samples, found without converting every sample where
// the conversion allows it.
class CurveSamples {
public:
    CurveSamples(const core::MeasurementRecord& record, int32_t attempt, int32_t quantity,
        int32_t axisMin, int32_t axisMax);

    float value(int32_t index);

    struct Range {
        float low;
        float high;
    };
    // Lowest and highest value of the samples from..to-1 (from < to).
    Range extremes(int32_t from, int32_t to);

private:
    float convert(int32_t index);

    const core::MeasurementRecord& record_;
    int32_t attempt_;
    core::Quantity quantity_;
    int32_t axisMin_;
    int32_t axisMax_;
    const int32_t* force_;
    const int32_t* speed_;
    bool remembered_ = false;
    int32_t lastForce_ = 0;
    int32_t lastSpeed_ = 0;
    float lastValue_ = 0.0f;
};

} // namespace qv::render
