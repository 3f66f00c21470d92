#pragma once

#include <cstdint>
#include <string>

namespace qv::analysis {

// The levels push detection works with. The window keeps them in the
// program's settings, never with the calibration: they say how figures were
// found, not how the unit measures.
struct PushDetectionSettings {
    double enterLevel = 40.0; // N above the baseline at which a rise becomes a push
    double leaveLevel = 15.0; // N above the baseline below which it has ended
    // A rise is a ripple, not a push, when its peak above the baseline stays
    // under this share of the attempt's median push peak, when it is shorter
    // than `shortestPushMs`, or when it starts closer than `shortestGapMs`
    // to the previous push's end.
    double ripplePeakPercent = 10.0;
    int32_t shortestPushMs = 50;
    int32_t shortestGapMs = 150;

    bool operator==(const PushDetectionSettings&) const = default;
};

// The levels in one line, numbers in the current locale's decimal mark.
std::string detectionLevelsText(const PushDetectionSettings& settings);

// "Quorvalenta VERSION, push detection: ...": what every export and printed
// page of pushes states, so a figure can be traced to how it was found.
std::string detectionStamp(const PushDetectionSettings& settings);

// The same, short enough for one line at the foot of a printed page.
std::string pageStamp(const PushDetectionSettings& settings);

} // namespace qv::analysis
