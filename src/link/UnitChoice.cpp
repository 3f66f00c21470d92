/*
 * Turns the unit option text into a UnitChoice and a choice into a fresh port. Resolution takes
 * the sources in priority order, and the first non-empty one decides.
 */
#include "UnitChoice.h"

#include "AutoPort.h"
#include "FtdiPort.h"
#include "SimulatedUnit.h"
#include "TtyPort.h"

namespace qv::link {

std::optional<UnitChoice> parseUnitChoice(std::string_view text)
{
    using Kind = UnitChoice::Kind;
    if (text == "auto")
        return UnitChoice { Kind::Auto, {} };
    if (text == "ftdi")
        return UnitChoice { Kind::Ftdi, {} };
    if (text == "simulator")
        return UnitChoice { Kind::Simulator, {} };
    if (text == "tty")
        return UnitChoice { Kind::Tty, {} };
    constexpr std::string_view ttyPrefix = "tty:";
    // Needs at least one character after "tty:", so a bare "tty:" is rejected; "tty:/dev/pts/3"
    // gives Tty with path "/dev/pts/3".
    if (text.size() > ttyPrefix.size() && text.substr(0, ttyPrefix.size()) == ttyPrefix)
        return UnitChoice { Kind::Tty, std::string(text.substr(ttyPrefix.size())) };
    return std::nullopt;
}

UnitChoiceResult resolveUnitChoice(
    std::string_view optionValue, std::string_view environmentValue, std::string_view settingValue)
{
    struct Source {
        std::string_view value;
        const char* name;
    };
    // An invalid non-empty value ends the search: option "foo" with environment "ftdi" gives an
    // error, not ftdi.
    for (const Source& source :
        { Source { optionValue, "--unit" }, Source { environmentValue, "QUORVALENTA_UNIT" },
            Source { settingValue, "the unit setting" } }) {
        if (source.value.empty())
            continue;
        if (auto choice = parseUnitChoice(source.value))
            return { choice, {} };
        return { std::nullopt,
            "Unknown measuring unit '" + std::string(source.value) + "' in " + source.name
                + " (use auto, ftdi, tty, tty:PATH or simulator)" };
    }
    // All three empty gives the default, Auto.
    return { UnitChoice {}, {} };
}

std::unique_ptr<UnitPort> makeUnitPort(const UnitChoice& choice)
{
    switch (choice.kind) {
    case UnitChoice::Kind::Ftdi:
        return std::make_unique<FtdiPort>();
    case UnitChoice::Kind::Tty:
        return std::make_unique<TtyPort>(choice.ttyPath);
    case UnitChoice::Kind::Simulator:
        return std::make_unique<SimulatedUnit>();
    case UnitChoice::Kind::Auto:
        break;
    }
    // Reached for Auto and for any kind the switch does not return on.
    return std::make_unique<AutoPort>();
}

} // namespace qv::link
