// quorvalenta-cli demo: a force test on the simulated measuring unit from
// start to saved file, for machines without a display and for a first look.
#include "CommandRegistry.h"
#include "MeasurementInput.h"

#include "core/ProgramPaths.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"
#include "procedures/ForceTestProcedure.h"
#include "results/MeasurementFile.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

namespace qv::cli {

namespace {

constexpr const char* kUsage = "demo [--attempts N] [--seconds S] [--speed-up F] [--out FILE]";

std::filesystem::path defaultOutput()
{
    const core::ProgramPaths paths = programPaths();
    core::ensureDataDirectory(paths.dataDirectory);
    return paths.dataDirectory / "demo.qvd";
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Ticks every 100 simulated milliseconds until the attempt has run its time.
void recordAttempt(procedures::ForceTestProcedure& test, double speedUp)
{
    const auto tick = std::chrono::duration<double, std::milli>(100.0 / speedUp);
    test.start();
    while (!test.tick())
        std::this_thread::sleep_for(tick);
    test.stop();
}

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(argv, {"attempts", "seconds", "speed-up", "out"}, {});
    const auto attempts = arguments.number("attempts", 3, 1);
    const auto seconds = arguments.number("seconds", 3, 1);
    const auto speedUp = arguments.number("speed-up", 10, 1);
    if (!arguments.error.empty() || !arguments.positional.empty() || !attempts || *attempts > 10
        || !seconds || *seconds > 60 || !speedUp || *speedUp > 100)
        return usageError("demo", arguments.error.empty() ? "bad arguments" : arguments.error, kUsage);
    const std::filesystem::path out = arguments.has("out") ? std::filesystem::path(arguments.options.at("out")) : defaultOutput();

    auto workspace = std::make_unique<core::Workspace>();
    auto owned = std::make_unique<link::SimulatedUnit>();
    link::SimulatedUnit& unit = *owned;
    unit.setTimeScale(*speedUp);
    unit.setSpeed(18.0);
    unit.setStrokes(60.0, 80.0);
    link::UnitLink unitLink(*workspace, std::move(owned));

    // Calibrated against the simulated unit, as a lab would have done.
    const link::TrueCalibration& truth = unit.trueCalibration();
    workspace->settings.currentCalibration = {static_cast<float>(truth.forceOffset),
        static_cast<float>(truth.newtonsPerUnit), *seconds, 50, static_cast<float>(truth.speedFactor)};
    workspace->subjectDetails.name = "Demo Skater";
    workspace->subjectDetails.sex = 1;
    workspace->subjectDetails.height = 182;
    workspace->subjectDetails.weight = 78;
    workspace->subjectDetails.comment1 = "simulated measuring unit";

    std::cout << "Force test on the " << unitLink.port().name() << ": " << *attempts
              << " attempts of " << *seconds << " s, " << *speedUp << " times real time\n";
    procedures::ForceTestProcedure test(*workspace, unitLink);
    if (!test.perform(static_cast<int32_t>(std::time(nullptr)))) {
        std::cerr << procedures::kCommunicationError << '\n';
        return 1;
    }
    for (int i = 0; i < *attempts; ++i) {
        recordAttempt(test, *speedUp);
        std::cout << "Attempt " << i + 1 << ": "
                  << workspace->record.sampleCount[test.selectedAttempt()] << " samples\n";
    }
    test.exit();

    StderrReporter reporter;
    if (!results::writeMeasurementFile(out, *workspace, reporter))
        return 1;
    std::cout << "Saved " << out.string() << "\n\n";

    results::computeAttemptResults(workspace->record);
    for (const results::RowTexts& row : results::attemptTableRows(workspace->record))
        std::printf("Attempt %s:  speed %s km/h  power %s W  force %s N\n", trimmed(row[0]).c_str(),
            trimmed(row[1]).c_str(), trimmed(row[2]).c_str(), trimmed(row[3]).c_str());
    std::cout << "\nOpen it with: quorvalenta-cli summary|digital|export " << out.string() << '\n';
    return std::fflush(stdout) == 0 && std::cout.flush() ? 0 : 1;
}

constexpr const char* kHelp
    = "Runs a force test on the simulated measuring unit from start to saved file and prints\n"
      "the attempts' results.\n"
      "  --attempts N   attempts, 1 to 10 (default 3)\n"
      "  --seconds S    seconds per attempt, 1 to 60 (default 3)\n"
      "  --speed-up F   simulated seconds per real second, 1 to 100 (default 10)\n"
      "  --out FILE     where to save (default DATA/demo.qvd in the program folder)\n";

const bool registered = registerCommand({ "demo", kUsage, &run, kHelp });

} // namespace

} // namespace qv::cli
