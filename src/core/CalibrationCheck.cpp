/*
 * Checks the five calibration values against fixed bounds and returns a short text naming the
 * first value out of range with its number, or an empty string when all pass.
 */
#include "CalibrationCheck.h"

#include <cmath>
#include <cstdio>

namespace qv::core {

namespace {

std::string realText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double { value });
    return text;
}

// A nan fails std::isfinite, so nan, infinities, zero and negative values all count as not
// positive finite.
bool positiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

std::string calibrationFault(const CalibrationSet& c)
{
    if (!positiveFinite(c.forceFactor))
        return "force factor " + realText(c.forceFactor);
    if (!positiveFinite(c.speedFactor))
        return "speed factor " + realText(c.speedFactor);
    if (!std::isfinite(c.forceOffset))
        return "force offset " + realText(c.forceOffset);
    // Both bounds are inclusive: 1 and 60 pass, 0 and 61 are reported.
    if (c.testTime < 1 || c.testTime > 60)
        return "test time " + std::to_string(c.testTime) + " s";
    if (c.startForce < 0 || c.startForce > 6000)
        return "start force " + std::to_string(c.startForce) + " N";
    return {};
}

} // namespace qv::core
