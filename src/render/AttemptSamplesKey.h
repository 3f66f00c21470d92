#pragma once

#include "core/CalibrationSet.h"
#include "core/MeasurementRecord.h"

#include <cstdint>

namespace qv::render {

// Which converted samples of an attempt a kept picture or sum was made
// from: the record, its count of changes and the calibration that converts
// them. Equal keys mean equal values.
struct AttemptSamplesKey {
    const core::MeasurementRecord* record = nullptr;
    uint64_t generation = 0;
    core::CalibrationSet calibration;
    int32_t attempt = 0;

    static AttemptSamplesKey of(const core::MeasurementRecord* record, int32_t attempt)
    {
        if (!record)
            return { nullptr, 0, {}, attempt };
        return { record, record->generation, record->testCalibration, attempt };
    }

    bool operator==(const AttemptSamplesKey&) const = default;
};

} // namespace qv::render
