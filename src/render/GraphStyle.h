#pragma once

#include "core/GraphSettings.h"

#include <QColor>
#include <QString>

#include <cstdint>

namespace qv::render {

inline const QColor kY1Color { 0, 0, 255 };
inline const QColor kY2Color { 255, 0, 0 };

// Range and step of the axis of one quantity; a quantity outside 0..2 (a
// damaged settings file) gets an empty axis instead of reading past the
// settings.
struct Axis {
    int32_t min = 0;
    int32_t max = 0;
    int32_t step = 1;

    bool operator==(const Axis&) const = default;
};

inline Axis axisOf(const core::GraphSettings& settings, int32_t quantity)
{
    if (quantity < 0 || quantity >= core::kQuantityCount)
        return {};
    return { settings.axisMin[quantity], settings.axisMax[quantity], settings.axisStep[quantity] };
}

// Axis titles of the curve graph, by quantity.
inline QString quantityTitle(int32_t quantity)
{
    switch (quantity) {
    case core::Force:
        return QStringLiteral("F (N)");
    case core::Speed:
        return QStringLiteral("Speed (km/h)");
    case core::Power:
        return QStringLiteral("Power (W)");
    default:
        return {};
    }
}

} // namespace qv::render
