#pragma once

#include "core/MeasurementRecord.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace qv::render {

// Lighter shades of the two curves' hues, for an attempt laid under them.
inline const QColor kY1ComparedColor { 128, 128, 255 };
inline const QColor kY2ComparedColor { 255, 128, 128 };

// An attempt of another measurement laid under the shown one. Its sample j
// lies under the shown attempt's sample j + shift; it has samples 0 to its
// `sampleCount` and none outside them.
struct CurveComparison {
    const core::MeasurementRecord* record = nullptr;
    int32_t attempt = 0;
    int32_t shift = 0;
    // What the readouts call it: "Test2.qvd, Attempt No. 3".
    QString name;
};

// The compared attempt's last sample (-1 when it has none).
inline int32_t comparedLastSample(const CurveComparison& c)
{
    if (!c.record || c.attempt < 0 || c.attempt >= core::kMaxAttempts)
        return -1;
    return std::min(
        c.record->sampleCount[std::size_t(c.attempt)], core::SampleStore::kChannelLength - 1);
}

} // namespace qv::render
