// quorvalenta-cli monitor: opens the measuring unit as the live check does
// and prints what it streams, so a technician can see whether it works.
#include "AttemptRecording.h"
#include "CliSupport.h"
#include "Commands.h"
#include "Interrupt.h"
#include "MonitorPushes.h"
#include "PushSettingsOptions.h"

#include "core/Workspace.h"
#include "link/UnitChoice.h"
#include "link/UnitLink.h"
#include "results/NumberText.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <thread>

namespace qv::cli {

namespace {

// Usage line that usageError prints and that monitorCommand registers with the help text.
constexpr const char* kUsage = "monitor [--unit=auto|ftdi|tty[:PATH]|simulator] [--seconds S] "
                               "[--pushes [--weight KG] [levels]]";

// Options that parseOptions fills once and runMonitor reads; the other fields matter only with
// --pushes.
struct MonitorOptions {
    std::string unit;
    // runMonitor turns 0 into the largest int64_t tick count, which in practice means running
    // until Ctrl+C or a lost unit.
    double seconds = 0.0; // 0: until interrupted
    bool pushes = false;
    int weight = 0; // kg, 0 when not given
    // Simulated seconds per real second on the simulated unit; for tests.
    int timeScale = 1;
    // From pushSettings, so the levels are checked like print's and pushes'; only monitorPushes
    // uses them.
    analysis::PushDetectionSettings levels;
};

// The options, or the reason they cannot be used in `error`.
std::optional<MonitorOptions> parseOptions(const Arguments& arguments, std::string& error)
{
    MonitorOptions options;
    // An error from Arguments itself wins over the positional check; monitor reads no file, so any
    // positional word is refused.
    if (!arguments.error.empty())
        error = arguments.error;
    else if (!arguments.positional.empty())
        error = "unexpected argument " + printable(arguments.positional[0]);
    if (!error.empty())
        return std::nullopt;
    options.unit = arguments.has("unit") ? arguments.options.at("unit") : std::string();
    options.pushes = arguments.has("pushes");
    if (arguments.has("seconds")) {
        const std::string& seconds = arguments.options.at("seconds");
        char* end = nullptr;
        // The whole text must be a number: "2.5" gives 2.5, "5s" stops end at 's' and is refused,
        // and NaN, 0 and negatives fail !(seconds > 0.0).
        options.seconds = std::strtod(seconds.c_str(), &end);
        if (end == seconds.c_str() || *end != '\0' || !(options.seconds > 0.0)
            || options.seconds > 1e6) {
            error = "--seconds takes a number of seconds above 0";
            return std::nullopt;
        }
    }
    // Only the upper bounds are checked here; each lower bound is the last argument to
    // Arguments::number.
    const auto weight = arguments.number("weight", 0, 1);
    const auto timeScale = arguments.number("time-scale", 1, 1);
    if (!weight || *weight > 200) {
        error = "--weight takes a whole number of kg from 1 to 200";
        return std::nullopt;
    }
    if (!timeScale || *timeScale > 100) {
        error = "--time-scale takes a whole number from 1 to 100";
        return std::nullopt;
    }
    options.weight = *weight;
    options.timeScale = *timeScale;
    // pushSettings writes its own reason into error when it returns empty.
    const auto levels = pushSettings(arguments, error);
    if (!levels)
        return std::nullopt;
    options.levels = *levels;
    return options;
}

// Prints one fixed-width line of the live check's values read straight from the check control
// block; each value is a separate relaxed atomic load.
void printLine(const core::Workspace& workspace, int32_t offset, int64_t frames)
{
    const auto& block = workspace.checkControl;
    const auto& calibration = workspace.settings.currentCalibration;
    const int32_t force = block.liveForce.load(std::memory_order_relaxed);
    const int32_t speed = block.liveSpeed.load(std::memory_order_relaxed);
    const results::NumberText number;
    // ch1 is the live force plus the offset handed to the acquisition, as int64_t so the sum
    // cannot overflow int32_t.
    std::string line = "ch1 " + results::NumberText::integer(int64_t { force } + offset, 4);
    line += "  ch2 " + results::NumberText::integer(speed, 4);
    // Scaled by the calibration and divided by 9.81 to give kp: a force of 1000 with a factor of
    // 1.962 prints 200.0.
    line += "  force " + number.fixed(force * double { calibration.forceFactor } / 9.81, 6, 1);
    // "-" while the belt stands or no speed has come yet
    line += "  speed "
        + (speed != 0 ? number.fixed(double { calibration.speedFactor } / speed, 6, 0)
                      : std::string("     -"));
    // frames is the link's running count of decoded frames since the acquisition started.
    line += " km/h  frames " + results::NumberText::integer(frames) + "\n";
    std::fputs(line.c_str(), stdout);
    // Flushed each line so a pipe or log sees it at once rather than when the buffer fills.
    std::fflush(stdout);
}

// Ten lines a second of the live check's values; false when the unit could
// not be opened or was lost.
bool monitorRaw(core::Workspace& workspace, link::UnitLink& link, int64_t ticks)
{
    // The block is set up before StartAcquisition so that the acquisition starts in live mode with
    // this offset and no pending trigger.
    auto& block = workspace.checkControl;
    block.mode = core::LiveMode;
    block.triggerRequest = 0;
    block.offset = core::truncatedForceOffset(workspace.settings.currentCalibration.forceOffset);
    if (!link.StartAcquisition(block))
        return false;
    // The opened port's name heads the output, before the first values.
    std::printf("%s\n", link.port().name().c_str());
    using Clock = std::chrono::steady_clock;
    constexpr auto tick = std::chrono::milliseconds(100);
    const auto start = Clock::now();
    // Each tick wakes at start + k × 100 ms rather than sleeping 100 ms, so print time does not
    // add drift: tick 50 lands at 5 s.
    for (int64_t k = 1; k <= ticks && !interruptRequested(); ++k) {
        std::this_thread::sleep_until(start + k * tick);
        printLine(workspace, block.offset, link.framesDecoded());
        // Checked after printing, so the values read just before the loss are still shown.
        if (link.unitLost())
            return false;
    }
    return true;
}

int runMonitor(const std::vector<std::string>& argv)
{
    // The first list names options that take a value; "pushes" is a flag without one.
    const Arguments arguments(
        argv, withPushOptions({ "unit", "seconds", "weight", "time-scale" }), { "pushes" });
    std::string optionError;
    const auto options = parseOptions(arguments, optionError);
    if (!options)
        return usageError("monitor", optionError, kUsage);
    // The environment variable is passed on to resolveUnitChoice, which picks the unit from the
    // --unit value and this variable.
    const char* unitEnvironment = std::getenv("QUORVALENTA_UNIT");
    const auto choice
        = link::resolveUnitChoice(options->unit, unitEnvironment ? unitEnvironment : "", "");
    if (!choice.choice) {
        std::cerr << choice.error << '\n';
        // Status 2 for a bad unit choice, as for usage errors; 1 is kept for a unit or calibration
        // that fails at run time.
        return 2;
    }

    auto workspace = std::make_unique<core::Workspace>();
    // On failure readProgramCalibration has already said why, so only the status is returned here.
    if (!readProgramCalibration("monitor", workspace->settings, true))
        return 1;

    // Ten ticks a second: --seconds 2.54 gives llround(25.4) = 25 ticks, about 2.5 s.
    const auto ticks = options->seconds > 0.0
        ? static_cast<int64_t>(std::llround(options->seconds * 10))
        : std::numeric_limits<int64_t>::max();
    // Only the simulator with --pushes gets the skater port; a real unit, or plain monitoring,
    // uses the port for the chosen unit.
    const bool simulated = choice.choice->kind == link::UnitChoice::Kind::Simulator;
    // the pushes want a skater on the simulated unit, the raw values its plain signal
    link::UnitLink link(*workspace,
        options->pushes && simulated ? simulatedSkater(options->timeScale)
                                     : link::makeUnitPort(*choice.choice));
    // Installed before either loop, so that the loops can end through interruptRequested and the
    // stop and frame summary below still run.
    catchInterrupt();
    bool kept = false;
    if (options->pushes) {
        workspace->subjectDetails.weight = options->weight;
        std::printf("%s\n", link.port().name().c_str());
        // Ticks shrink with the time scale (100 / 10 = 10 ms at --time-scale 10), so --seconds
        // counts simulated time: 60 s takes 6 real seconds.
        kept = monitorPushes(
            *workspace, link, options->levels, ticks, 100.0 / double(options->timeScale));
    } else {
        kept = monitorRaw(*workspace, link, ticks);
    }
    // Stopped whether or not the unit was lost, before the counters are read for the summary.
    link.StopAcquisition();
    std::printf("frames received: %lld, framing errors repaired: %lld\n",
        static_cast<long long>(link.framesDecoded()), static_cast<long long>(link.framingErrors()));
    // The summary is printed even on failure, so the counts remain visible before status 1.
    if (!kept) {
        std::cerr << "Error in communication\n";
        return 1;
    }
    return 0;
}

// Full help, with kPushLevelsHelp added after it by monitorCommand.
constexpr const char* kHelp
    = "Opens the measuring unit as the program's live check does and prints, ten times a\n"
      "second, raw channel 1, raw channel 2, the force in kp, the belt speed in km/h (with the\n"
      "calibration in quorvalenta.cfg) and the frames received so far. With --pushes it\n"
      "records as a test does and prints one line per push as it ends: its number, leg, net\n"
      "peak force (and in body weights with --weight), impulse, work and RFD 0-100 ms, then\n"
      "the stroke rate and left-right asymmetry so far; the simulated unit plays a skater.\n"
      "Ctrl+C or the end of --seconds stops it; a unit that cannot be opened or is lost, or\n"
      "a damaged calibration file, ends it with status 1.\n"
      "  --unit=U      auto, ftdi, tty, tty:PATH or simulator (default: QUORVALENTA_UNIT,\n"
      "                else auto)\n"
      "  --seconds S   stop after S seconds\n"
      "  --pushes      each push as it ends instead of the raw values\n"
      "  --weight KG   the skater's weight, for the net peak in body weights\n";

} // namespace

// Registers monitor by name, usage, runner and the help with the push levels appended.
Command monitorCommand()
{
    return { "monitor", kUsage, &runMonitor, std::string(kHelp) + kPushLevelsHelp };
}

} // namespace qv::cli
