#pragma once

#include "UnitPort.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qv::link {

// Which measuring unit the program talks to.
struct UnitChoice {
    enum class Kind { Auto, Ftdi, Tty, Simulator };
    Kind kind = Kind::Auto;
    std::string ttyPath; // Tty only; empty: find the device by its description

    bool operator==(const UnitChoice&) const = default;
};

// "auto", "ftdi", "tty", "tty:PATH" or "simulator"; nothing else.
std::optional<UnitChoice> parseUnitChoice(std::string_view text);

struct UnitChoiceResult {
    std::optional<UnitChoice> choice; // empty when the deciding value is invalid
    std::string error; // what was wrong, for the operator
};

// The first non-empty of the --unit option, the QUORVALENTA_UNIT environment
// value and the stored setting decides; none given means auto. An invalid
// deciding value is an error, never a silent fallback.
UnitChoiceResult resolveUnitChoice(
    std::string_view optionValue, std::string_view environmentValue, std::string_view settingValue);

// A fresh port for the choice.
std::unique_ptr<UnitPort> makeUnitPort(const UnitChoice& choice);

} // namespace qv::link
