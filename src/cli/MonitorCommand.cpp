// quorvalenta-cli monitor: opens the measuring unit as the live check does
// and prints what it streams, so a technician can see whether it works.
#include "CliSupport.h"
#include "CommandRegistry.h"
#include "Interrupt.h"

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

struct MonitorOptions {
    std::string unit;
    double seconds = 0.0; // 0: until interrupted
};

std::optional<MonitorOptions> parseOptions(const std::vector<std::string>& arguments)
{
    MonitorOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        std::string seconds;
        if (a.rfind("--unit=", 0) == 0)
            options.unit = a.substr(7);
        else if (a == "--seconds" && i + 1 < arguments.size())
            seconds = arguments[++i];
        else if (a.rfind("--seconds=", 0) == 0)
            seconds = a.substr(10);
        else
            return std::nullopt;
        if (!seconds.empty()) {
            char* end = nullptr;
            options.seconds = std::strtod(seconds.c_str(), &end);
            if (end == seconds.c_str() || *end != '\0' || !(options.seconds > 0.0)
                || options.seconds > 1e6)
                return std::nullopt;
        }
    }
    return options;
}

void printLine(const core::Workspace& workspace, int32_t offset, int64_t frames)
{
    const auto& block = workspace.checkControl;
    const auto& calibration = workspace.settings.currentCalibration;
    const int32_t force = block.liveForce.load(std::memory_order_relaxed);
    const int32_t speed = block.liveSpeed.load(std::memory_order_relaxed);
    const results::NumberText number;
    std::string line = "ch1 " + results::NumberText::integer(int64_t { force } + offset, 4);
    line += "  ch2 " + results::NumberText::integer(speed, 4);
    line += "  force " + number.fixed(force * double { calibration.forceFactor } / 9.81, 6, 1);
    // "-" while the belt stands or no speed has come yet
    line += "  speed "
        + (speed != 0 ? number.fixed(double { calibration.speedFactor } / speed, 6, 0)
                      : std::string("     -"));
    line += " km/h  frames " + results::NumberText::integer(frames) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

int runMonitor(const std::vector<std::string>& arguments)
{
    const auto options = parseOptions(arguments);
    if (!options) {
        std::cerr << "usage: quorvalenta-cli monitor [--unit=auto|ftdi|tty[:PATH]|simulator] "
                     "[--seconds S]\n";
        return 2;
    }
    const char* unitEnvironment = std::getenv("QUORVALENTA_UNIT");
    const auto choice
        = link::resolveUnitChoice(options->unit, unitEnvironment ? unitEnvironment : "", "");
    if (!choice.choice) {
        std::cerr << choice.error << '\n';
        return 2;
    }

    auto workspace = std::make_unique<core::Workspace>();
    if (!readProgramCalibration("monitor", workspace->settings, true))
        return 1;

    auto& block = workspace->checkControl;
    block.mode = core::LiveMode;
    block.triggerRequest = 0;
    block.offset = core::truncatedForceOffset(workspace->settings.currentCalibration.forceOffset);

    link::UnitLink link(*workspace, link::makeUnitPort(*choice.choice));
    if (!link.StartAcquisition(block)) {
        std::cerr << "Error in communication\n";
        return 1;
    }
    std::printf("%s\n", link.port().name().c_str());

    catchInterrupt();

    using Clock = std::chrono::steady_clock;
    constexpr auto tick = std::chrono::milliseconds(100);
    const auto start = Clock::now();
    const auto ticks = options->seconds > 0.0
        ? static_cast<int64_t>(std::llround(options->seconds * 10))
        : std::numeric_limits<int64_t>::max();
    bool lost = false;
    for (int64_t k = 1; k <= ticks && !interruptRequested() && !lost; ++k) {
        std::this_thread::sleep_until(start + k * tick);
        printLine(*workspace, block.offset, link.framesDecoded());
        lost = link.unitLost();
    }
    link.StopAcquisition();
    std::printf("frames received: %lld, framing errors repaired: %lld\n",
        static_cast<long long>(link.framesDecoded()), static_cast<long long>(link.framingErrors()));
    if (lost) {
        std::cerr << "Error in communication\n";
        return 1;
    }
    return 0;
}

const bool registered = registerCommand({ "monitor",
    "monitor [--unit=auto|ftdi|tty[:PATH]|simulator] [--seconds S]   live raw values, force and "
    "speed",
    &runMonitor,
    "Opens the measuring unit as the program's live check does and prints, ten times a\n"
    "second, raw channel 1, raw channel 2, the force in kp, the belt speed in km/h (with the\n"
    "calibration in quorvalenta.cfg) and the frames received so far. Ctrl+C or the end of\n"
    "--seconds stops it; a unit that cannot be opened or is lost, or a damaged calibration\n"
    "file, ends it with status 1.\n"
    "  --unit=U      auto, ftdi, tty, tty:PATH or simulator (default: QUORVALENTA_UNIT,\n"
    "                else auto)\n"
    "  --seconds S   stop after S seconds\n" });

} // namespace

} // namespace qv::cli
