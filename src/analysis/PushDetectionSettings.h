#pragma once

#include <cstdint>
#include <string>

namespace qv::analysis {

// The mains frequency whose hum is taken out of the force before pushes are
// looked for.
enum class Mains : int32_t { Off = 0, Hz50 = 50, Hz60 = 60 };

// Which leg pushes first in an attempt; the rest alternate.
enum class Leg : int32_t { Left = 0, Right = 1 };

// The levels and rules push detection works with. The window keeps them in
// the program's settings, never with the calibration: they say how figures
// were found, not how the unit measures.
struct PushDetectionSettings {
    // N above the baseline at which a rise becomes a push and below which it
    // has ended. They are floors: on a noisy plate or under a heavy skater
    // the levels rise with the noise and the body weight.
    double enterLevel = 40.0;
    double leaveLevel = 15.0;
    // A rise is a ripple, not a push, when its peak above the baseline stays
    // under this share of the median peak of the pushes before it, or when
    // it is shorter than `shortestPushMs`. A rise that starts closer than
    // `shortestGapMs` to the previous push's onset belongs to that push.
    double ripplePeakPercent = 10.0;
    int32_t shortestPushMs = 100;
    int32_t shortestGapMs = 200;
    Mains mains = Mains::Hz50;
    Leg firstLeg = Leg::Left;

    bool operator==(const PushDetectionSettings&) const = default;
};

// "50 Hz", "60 Hz" or "off".
std::string mainsText(Mains mains);
// "left" or "right".
std::string legText(Leg leg);

// The levels in one line, numbers in the current locale's decimal mark;
// no "fi" in them, which a PDF turns into one ligature its readers cannot
// search for.
std::string detectionLevelsText(const PushDetectionSettings& settings);

// "Quorvalenta VERSION, push detection: ...": what every export and printed
// page of pushes states, so a figure can be traced to how it was found.
std::string detectionStamp(const PushDetectionSettings& settings);

// The same, short enough for one line at the foot of a printed page.
std::string pageStamp(const PushDetectionSettings& settings);

} // namespace qv::analysis
