/*
 * Shares the push detection's options among the commands that find pushes. A command passes its
 * own option names through withPushOptions when it builds its Arguments, so that Arguments accepts
 * the seven push options; pushSettings then reads those options over a default-constructed
 * PushDetectionSettings, checking each range and the order of the two levels, and returns nothing
 * with a reason on the first bad one. kPushLevelsHelp is appended to each such command's help, so
 * the help lists the same options.
 */
#pragma once

#include "MeasurementInput.h"

#include "analysis/PushDetectionSettings.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

// The push detection's levels and rules a command takes from its options,
// so the companion can find the pushes the window finds with the settings
// of its Push detection dialog.
namespace qv::cli {

// Help lines for the seven options, appended after each command's own help.
inline constexpr const char* kPushLevelsHelp
    = "  --enter-level N  N above the baseline at which a rise becomes a push (default 40;\n"
      "                   higher on a noisy plate or under a heavy skater)\n"
      "  --leave-level N  N above the baseline below which it has ended (default 15)\n"
      "  --ripple P       a rise under P % of the median push's peak is a ripple (default 10)\n"
      "  --min-push MS    a rise shorter than MS ms is a ripple (default 100)\n"
      "  --min-gap MS     a rise starting less than MS ms after a push's onset is part of\n"
      "                   it (default 200)\n"
      "  --mains HZ       the mains hum taken out of the force: 50, 60 or off (default 50)\n"
      "  --first-leg LEG  the leg of each attempt's first push: left or right (default left)\n";

// `names` with the push detection's options after them, for Arguments.
inline std::vector<std::string> withPushOptions(std::vector<std::string> names)
{
    // Appended after the command's own names; the list must match the option names pushSettings
    // reads.
    for (const char* name :
        { "enter-level", "leave-level", "ripple", "min-push", "min-gap", "mains", "first-leg" })
        names.emplace_back(name);
    return names;
}

// Empty, with `error` saying why, when an option is out of its range.
inline std::optional<analysis::PushDetectionSettings> pushSettings(
    const Arguments& arguments, std::string& error)
{
    analysis::PushDetectionSettings settings;
    // The three levels take decimals, each parsed in full by from_chars: "12.5" passes, while
    // "12.5x", "+3" and "nan" are refused.
    for (auto [name, level] : { std::pair { "enter-level", &settings.enterLevel },
             std::pair { "leave-level", &settings.leaveLevel },
             std::pair { "ripple", &settings.ripplePeakPercent } }) {
        if (!arguments.has(name))
            continue;
        const std::string& text = arguments.options.at(name);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *level);
        if (ec != std::errc() || end != text.data() + text.size() || !(*level >= 0.0)
            || *level > 1.0e6) {
            error = std::string("--") + name + " takes a number from 0";
            return std::nullopt;
        }
    }
    // Checked once both are read, so a --leave-level given alone is compared with the default
    // enter level.
    if (settings.leaveLevel > settings.enterLevel) {
        error = "--leave-level must not be above --enter-level";
        return std::nullopt;
    }
    for (auto [name, ms] : { std::pair { "min-push", &settings.shortestPushMs },
             std::pair { "min-gap", &settings.shortestGapMs } }) {
        if (!arguments.has(name))
            continue;
        // The current value is the default and 0 the lowest; the upper bound of 60000 ms is
        // checked here.
        const auto value = arguments.number(name, *ms, 0);
        if (!value || *value > 60000) {
            error = std::string("--") + name + " takes a whole number of ms from 0 to 60000";
            return std::nullopt;
        }
        *ms = *value;
    }
    // Only the exact words 50, 60 and off are accepted; "50hz" is refused.
    if (arguments.has("mains")) {
        const std::string& mains = arguments.options.at("mains");
        if (mains == "50")
            settings.mains = analysis::Mains::Hz50;
        else if (mains == "60")
            settings.mains = analysis::Mains::Hz60;
        else if (mains == "off")
            settings.mains = analysis::Mains::Off;
        else {
            error = "--mains takes 50, 60 or off";
            return std::nullopt;
        }
    }
    if (arguments.has("first-leg")) {
        const std::string& leg = arguments.options.at("first-leg");
        if (leg != "left" && leg != "right") {
            error = "--first-leg takes left or right";
            return std::nullopt;
        }
        // Sets the leg of each attempt's first push, from which the legs alternate.
        settings.firstLeg = leg == "left" ? analysis::Leg::Left : analysis::Leg::Right;
    }
    return settings;
}

} // namespace qv::cli
