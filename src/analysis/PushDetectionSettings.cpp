/*
 * Renders push detection settings as text: names for the mains and the leading leg, one readable
 * line of the levels, and two stamps that put the program version before the settings. The long
 * stamp is for exports and the short one for a page footer.
 */
#include "PushDetectionSettings.h"

#include "results/NumberText.h"

namespace qv::analysis {

std::string mainsText(Mains mains)
{
    switch (mains) {
    case Mains::Hz50:
        return "50 Hz";
    case Mains::Hz60:
        return "60 Hz";
    // Off breaks out to the shared return, so any value outside the three enumerators also reads
    // "off".
    case Mains::Off:
        break;
    }
    return "off";
}

std::string legText(Leg leg)
{
    // Any value other than Right reads "left".
    return leg == Leg::Right ? "right" : "left";
}

std::string detectionLevelsText(const PushDetectionSettings& settings)
{
    const results::NumberText number;
    return "enter " + number.fixed(settings.enterLevel, 0, 1) + " N, leave "
        + number.fixed(settings.leaveLevel, 0, 1)
        + " N above the baseline at least, higher with noise and body weight; ripples under "
        + number.fixed(settings.ripplePeakPercent, 0, 1) + " % of the median peak or shorter than "
        + results::integerText(settings.shortestPushMs) + " ms; onsets at least "
        + results::integerText(settings.shortestGapMs) + " ms apart; mains hum "
        + mainsText(settings.mains) + "; " + legText(settings.firstLeg) + " leg leads";
}

std::string detectionStamp(const PushDetectionSettings& settings)
{
    return std::string("Quorvalenta ") + QV_PROGRAM_VERSION
        + ", push detection: " + detectionLevelsText(settings);
}

std::string pageStamp(const PushDetectionSettings& settings)
{
    const results::NumberText number;
    // The same settings as detectionStamp in fewer words per item, without the note that the
    // levels rise with noise and body weight.
    return std::string("Quorvalenta ") + QV_PROGRAM_VERSION + ", push detection: enter "
        + number.fixed(settings.enterLevel, 0, 1) + " N, leave "
        + number.fixed(settings.leaveLevel, 0, 1) + " N, ripple "
        + number.fixed(settings.ripplePeakPercent, 0, 1) + " %, shortest "
        + results::integerText(settings.shortestPushMs) + " ms, gap "
        + results::integerText(settings.shortestGapMs) + " ms, mains " + mainsText(settings.mains)
        + ", " + legText(settings.firstLeg) + " leg leads";
}

} // namespace qv::analysis
