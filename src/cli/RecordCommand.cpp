// quorvalenta-cli record: the force test's procedure without a window, on
// the chosen measuring unit, saved to a measurement file.
#include "AttemptRecording.h"
#include "CommandRegistry.h"
#include "Interrupt.h"
#include "MeasurementInput.h"

#include "core/CalibrationFile.h"
#include "link/UnitChoice.h"
#include "link/UnitLink.h"
#include "procedures/ForceTestProcedure.h"
#include "procedures/PowerTestProcedure.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace qv::cli {

namespace {

constexpr const char* kUsage
    = "record --out FILE [--unit=auto|ftdi|tty[:PATH]|simulator] [--attempts N] [--time S] "
      "[--start-force F] [--power] [--force]";

constexpr const char* kHelp
    = "Runs the force test on the measuring unit and saves it to FILE: the first attempt\n"
      "records once the force reaches the start force, each further attempt starts as soon as\n"
      "the one before has run its time. Progress goes to stderr. Ctrl+C stops the running\n"
      "attempt and saves what was recorded. The calibration is the program's (quorvalenta.cfg).\n"
      "  --out FILE       the measurement file to write (*.qvd)\n"
      "  --unit=U         auto, ftdi, tty, tty:PATH or simulator (default: QUORVALENTA_UNIT,\n"
      "                   else auto)\n"
      "  --attempts N     attempts to record, 1 to 10 (default 3)\n"
      "  --time S         seconds per attempt, 1 to 60 (default: the program's test time)\n"
      "  --start-force F  start force in N, 0 to 6000 (default: the program's start force)\n"
      "  --power          the power test instead: the subject is weighed standing still on\n"
      "                   the plate, then every attempt records from its start for --time\n"
      "                   seconds (default: the program's power-test time); FILE is *.cv2\n"
      "  --force          overwrite FILE when it exists\n";

struct RecordOptions {
    std::filesystem::path out;
    std::string unit;
    int attempts = 3;
    std::optional<int> time;
    std::optional<int> startForce;
    // Simulated seconds per real second on the simulated unit; for tests.
    int timeScale = 1;
};

// A whole number in [minimum, maximum], absent when not given.
bool bounded(const Arguments& arguments, const std::string& name, int minimum, int maximum,
    std::optional<int>& value)
{
    if (!arguments.has(name))
        return true;
    value = arguments.number(name, minimum, minimum);
    return value && *value <= maximum;
}

std::optional<RecordOptions> parseOptions(const Arguments& arguments)
{
    RecordOptions options;
    std::optional<int> attempts;
    std::optional<int> timeScale;
    if (!arguments.error.empty() || !arguments.positional.empty() || !arguments.has("out")
        || !bounded(arguments, "attempts", 1, core::kMaxAttempts, attempts)
        || !bounded(arguments, "time", 1, 60, options.time)
        || !bounded(arguments, "start-force", 0, 6000, options.startForce)
        || !bounded(arguments, "time-scale", 1, 100, timeScale))
        return std::nullopt;
    options.out = arguments.options.at("out");
    options.unit = arguments.has("unit") ? arguments.options.at("unit") : std::string();
    options.attempts = attempts.value_or(options.attempts);
    options.timeScale = timeScale.value_or(options.timeScale);
    return options;
}

std::unique_ptr<link::UnitPort> openPort(const link::UnitChoice& choice, int timeScale)
{
    if (choice.kind != link::UnitChoice::Kind::Simulator)
        return link::makeUnitPort(choice);
    return simulatedSkater(timeScale);
}

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(argv,
        { "out", "unit", "attempts", "time", "start-force", "time-scale" }, { "force", "power" });
    const auto options = parseOptions(arguments);
    if (!options)
        return usageError("record",
            arguments.error.empty() ? "bad or missing arguments (--out FILE is needed)"
                                    : arguments.error,
            kUsage);
    const char* unitVariable = std::getenv("QUORVALENTA_UNIT");
    const auto choice
        = link::resolveUnitChoice(options->unit, unitVariable ? unitVariable : "", "");
    if (!choice.choice)
        return usageError("record", choice.error, kUsage);
    std::error_code error;
    if (std::filesystem::exists(options->out, error) && !arguments.has("force")) {
        std::cerr << "quorvalenta-cli record: " << options->out.string()
                  << " exists; --force overwrites it\n";
        return 1;
    }

    auto workspace = std::make_unique<core::Workspace>();
    StderrReporter reporter;
    core::ReadCalibrationFile(programPaths().calibrationPath, workspace->settings, reporter);
    core::Settings& settings = workspace->settings;
    core::CalibrationSet& calibration = settings.currentCalibration;
    const bool power = arguments.has("power");
    if (power)
        settings.powerTestTime = options->time.value_or(settings.powerTestTime);
    else
        calibration.testTime = options->time.value_or(calibration.testTime);
    calibration.startForce = options->startForce.value_or(calibration.startForce);

    link::UnitLink unitLink(*workspace, openPort(*choice.choice, options->timeScale));
    catchInterrupt();
    const double speedUp = options->timeScale;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const auto now = static_cast<int32_t>(std::time(nullptr));
    AttemptEnd end = AttemptEnd::Done;
    if (power) {
        std::cerr << "Power test on " << unitLink.port().name() << ": " << options->attempts
                  << " attempts of " << settings.powerTestTime << " s\n";
        end = weigh(*workspace, unitLink, weighingTick(speedUp));
        procedures::PowerTestProcedure test(*workspace, unitLink);
        if (end == AttemptEnd::Done && !test.perform(now))
            end = AttemptEnd::UnitFailed;
        if (end != AttemptEnd::Done) {
            if (end == AttemptEnd::UnitFailed)
                std::cerr << procedures::kCommunicationError << '\n';
            return 1;
        }
        // The stored time is typed without a range; the store holds 61 s.
        RecordProgress progress(stderr, terminal, std::min(settings.powerTestTime, 61) * 1000);
        end = recordAttempts(
            test, options->attempts, true, workspace->record, progress, attemptTick(speedUp));
    } else {
        procedures::ForceTestProcedure test(*workspace, unitLink);
        if (!test.perform(now)) {
            std::cerr << procedures::kCommunicationError << '\n';
            return 1;
        }
        std::cerr << "Force test on " << unitLink.port().name() << ": " << options->attempts
                  << " attempts of " << calibration.testTime << " s, start force "
                  << calibration.startForce << " N\n";
        RecordProgress progress(stderr, terminal, calibration.testTime * 1000);
        end = recordAttempts(
            test, options->attempts, false, workspace->record, progress, attemptTick(speedUp));
    }

    if (end == AttemptEnd::UnitFailed)
        std::cerr << procedures::kCommunicationError << '\n';
    if (workspace->record.attemptCount.load() < 1) {
        std::cerr << "quorvalenta-cli record: nothing was recorded\n";
        return 1;
    }
    if (!results::writeMeasurementFile(options->out, *workspace, reporter))
        return 1;
    std::cerr << "Saved " << options->out.string()
              << ", attempts: " << workspace->record.attemptCount.load() << '\n';
    return end == AttemptEnd::UnitFailed ? 1 : 0;
}

const bool registered = registerCommand({ "record", kUsage, &run, kHelp });

} // namespace

} // namespace qv::cli
