/*
 * Checks how a unit choice is parsed from text, resolved from an option, an environment value and
 * a setting, and turned into a port. parseUnitChoice accepts only exact lower-case forms.
 * resolveUnitChoice takes the first non-empty of its three inputs, falls back to Auto, and reports
 * an invalid deciding value as an error. makeUnitPort builds the port class that matches each
 * kind.
 */
#include "link/UnitChoice.h"
#include "link/AutoPort.h"
#include "link/FtdiPort.h"
#include "link/SimulatedUnit.h"
#include "link/TtyPort.h"

#include <gtest/gtest.h>

using qv::link::UnitChoice;
using Kind = qv::link::UnitChoice::Kind;

namespace {

TEST(UnitChoice, parsesEveryFormAndNothingElse)
{
    struct Case {
        const char* text;
        std::optional<UnitChoice> choice;
    };
    // Five forms parse. An empty path after "tty:", a capital letter, an abbreviation and a
    // leading space are each rejected.
    for (const Case& c : { Case { "auto", UnitChoice { Kind::Auto, {} } },
             Case { "ftdi", UnitChoice { Kind::Ftdi, {} } },
             Case { "tty", UnitChoice { Kind::Tty, {} } },
             Case { "tty:/dev/ttyUSB2", UnitChoice { Kind::Tty, "/dev/ttyUSB2" } },
             Case { "simulator", UnitChoice { Kind::Simulator, {} } },
             Case { "tty:", std::nullopt }, Case { "Simulator", std::nullopt },
             Case { "sim", std::nullopt }, Case { " auto", std::nullopt } }) {
        EXPECT_EQ(qv::link::parseUnitChoice(c.text), c.choice) << c.text;
    }
}

TEST(UnitChoice, optionBeatsEnvironmentBeatsSettingDefaultAuto)
{
    using qv::link::resolveUnitChoice;
    // The first non-empty input decides: the option, then the environment, then the setting.
    EXPECT_EQ(resolveUnitChoice("ftdi", "simulator", "tty").choice->kind, Kind::Ftdi);
    EXPECT_EQ(resolveUnitChoice("", "simulator", "tty").choice->kind, Kind::Simulator);
    // The setting's path is carried through as well as its kind.
    EXPECT_EQ(resolveUnitChoice("", "", "tty:/dev/x").choice, (UnitChoice { Kind::Tty, "/dev/x" }));
    EXPECT_EQ(resolveUnitChoice("", "", "").choice->kind, Kind::Auto);
}

TEST(UnitChoice, invalidDecidingValueIsAnErrorNotAFallback)
{
    // With the option empty the environment value decides, and its typo is an error even though
    // the setting holds a valid value.
    const auto result = qv::link::resolveUnitChoice("", "simulatr", "simulator");
    EXPECT_FALSE(result.choice);
    EXPECT_NE(result.error.find("simulatr"), std::string::npos);
    // The error names both the bad value and the environment variable it came from.
    EXPECT_NE(result.error.find("QUORVALENTA_UNIT"), std::string::npos);
}

TEST(UnitChoice, buildsThePortOfEachKind)
{
    EXPECT_TRUE(
        dynamic_cast<qv::link::AutoPort*>(qv::link::makeUnitPort({ Kind::Auto, {} }).get()));
    EXPECT_TRUE(
        dynamic_cast<qv::link::FtdiPort*>(qv::link::makeUnitPort({ Kind::Ftdi, {} }).get()));
    EXPECT_TRUE(dynamic_cast<qv::link::SimulatedUnit*>(
        qv::link::makeUnitPort({ Kind::Simulator, {} }).get()));
    auto tty = qv::link::makeUnitPort({ Kind::Tty, "/dev/ttyUSB5" });
    ASSERT_TRUE(dynamic_cast<qv::link::TtyPort*>(tty.get()));
    // The tty port's name includes the path it was given.
    EXPECT_EQ(tty->name(), "serial device /dev/ttyUSB5");
}

} // namespace
