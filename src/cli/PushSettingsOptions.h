#pragma once

#include "MeasurementInput.h"

#include "analysis/PushDetectionSettings.h"

#include <charconv>
#include <optional>
#include <string>

// The push detection levels a command takes from "--enter-level N" and
// "--leave-level N" (N above the baseline), so the companion can find the
// pushes the window finds with the levels set in its dialog.
namespace qv::cli {

inline constexpr const char* kPushLevelsHelp
    = "  --enter-level N  N above the baseline at which a rise becomes a push (default 40)\n"
      "  --leave-level N  N above the baseline below which it has ended (default 15)\n";

// Empty when a level is not a number from 0 or the leave level is above
// the enter level.
inline std::optional<analysis::PushDetectionSettings> pushSettings(const Arguments& arguments)
{
    analysis::PushDetectionSettings settings;
    for (auto [name, level] : { std::pair { "enter-level", &settings.enterLevel },
             std::pair { "leave-level", &settings.leaveLevel } }) {
        if (!arguments.has(name))
            continue;
        const std::string& text = arguments.options.at(name);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *level);
        if (ec != std::errc() || end != text.data() + text.size() || !(*level >= 0.0))
            return std::nullopt;
    }
    if (settings.leaveLevel > settings.enterLevel)
        return std::nullopt;
    return settings;
}

} // namespace qv::cli
