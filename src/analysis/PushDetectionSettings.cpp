#include "PushDetectionSettings.h"

#include "results/NumberText.h"

namespace qv::analysis {

std::string detectionLevelsText(const PushDetectionSettings& settings)
{
    const results::NumberText number;
    return "enter " + number.fixed(settings.enterLevel, 0, 1) + " N, leave "
        + number.fixed(settings.leaveLevel, 0, 1) + " N above the baseline; ripples under "
        + number.fixed(settings.ripplePeakPercent, 0, 1) + " % of the median peak, shorter than "
        + results::integerText(settings.shortestPushMs) + " ms or closer than "
        + results::integerText(settings.shortestGapMs) + " ms";
}

std::string detectionStamp(const PushDetectionSettings& settings)
{
    return std::string("Quorvalenta ") + QV_PROGRAM_VERSION
        + ", push detection: " + detectionLevelsText(settings);
}

std::string pageStamp(const PushDetectionSettings& settings)
{
    const results::NumberText number;
    return std::string("Quorvalenta ") + QV_PROGRAM_VERSION + ", push detection: enter "
        + number.fixed(settings.enterLevel, 0, 1) + " N, leave "
        + number.fixed(settings.leaveLevel, 0, 1) + " N, ripple "
        + number.fixed(settings.ripplePeakPercent, 0, 1) + " %, shortest "
        + results::integerText(settings.shortestPushMs) + " ms, gap "
        + results::integerText(settings.shortestGapMs) + " ms";
}

} // namespace qv::analysis
