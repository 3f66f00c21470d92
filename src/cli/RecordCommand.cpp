// quorvalenta-cli record: the force test's procedure without a window, on
// the chosen measuring unit, saved to a measurement file.
#include "AttemptRecording.h"
#include "Commands.h"
#include "Interrupt.h"
#include "MeasurementInput.h"
#include "OutputFile.h"

#include "link/UnitChoice.h"
#include "link/UnitLink.h"
#include "procedures/ForceTestProcedure.h"
#include "procedures/PowerTestProcedure.h"
#include "results/TestDateText.h"

#include <algorithm>
#include <cerrno>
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
      "attempt and saves what was recorded. The calibration is the program's (quorvalenta.cfg);\n"
      "a damaged one stops the command. FILE is checked before the test; a recording that\n"
      "cannot be saved is kept in the program's recovery file, and stderr says where.\n"
      "  --out FILE       the measurement file to write (*.qvd)\n"
      "  --unit=U         auto, ftdi, tty, tty:PATH or simulator (default: QUORVALENTA_UNIT,\n"
      "                   else auto)\n"
      "  --attempts N     attempts to record, 1 to 10 (default 3)\n"
      "  --time S         seconds per attempt, 1 to 60 (default: the program's test time)\n"
      "  --start-force F  start force in N, 0 to 6000 (default: the program's start force)\n"
      "  --power          the power test instead: the subject is weighed standing still on\n"
      "                   the plate, then every attempt records from its start for --time\n"
      "                   seconds (default: the program's power-test time); FILE is *.cv2\n"
      "  --force          overwrite FILE when it exists; without it, a FILE that appears\n"
      "                   during the test is left alone\n";

// What parseOptions hands to run. time and startForce stay empty when not given, so run keeps the
// program's own test time, power-test time and start force; attempts and timeScale get their
// defaults here instead.
struct RecordOptions {
    std::filesystem::path out;
    std::string unit;
    int attempts = 3;
    std::optional<int> time;
    std::optional<int> startForce;
    // Simulated seconds per real second on the simulated unit; for tests.
    int timeScale = 1;
};

// A whole number in [minimum, maximum], absent when not given; false with
// the option's range in `error` for anything else.
bool bounded(const Arguments& arguments, const std::string& name, int minimum, int maximum,
    std::optional<int>& value, std::string& error)
{
    if (!arguments.has(name))
        return true;
    // Only the upper bound is checked here and the lower one is left to Arguments::number. An
    // empty result or one above maximum gets the same message: --time 90 fails the 60 check and
    // gives "--time takes a whole number from 1 to 60".
    value = arguments.number(name, minimum, minimum);
    if (value && *value <= maximum)
        return true;
    error = "--" + name + " takes a whole number from " + std::to_string(minimum) + " to "
        + std::to_string(maximum);
    return false;
}

// The options, or the reason they cannot be used in `error`.
std::optional<RecordOptions> parseOptions(const Arguments& arguments, std::string& error)
{
    RecordOptions options;
    std::optional<int> attempts;
    std::optional<int> timeScale;
    // Each check runs only while no earlier one has failed, so only the first problem is reported:
    // argument errors, then a stray positional argument, then a missing --out.
    if (!arguments.error.empty())
        error = arguments.error;
    else if (!arguments.positional.empty())
        error = "unexpected argument " + printable(arguments.positional[0]);
    else if (!arguments.has("out"))
        error = "--out FILE is needed";
    // The chain stops at the first failing bounded call, whose message is the one left in error;
    // options are only filled once every range has passed.
    if (!error.empty() || !bounded(arguments, "attempts", 1, core::kMaxAttempts, attempts, error)
        || !bounded(arguments, "time", 1, 60, options.time, error)
        || !bounded(arguments, "start-force", 0, 6000, options.startForce, error)
        || !bounded(arguments, "time-scale", 1, 100, timeScale, error))
        return std::nullopt;
    // --out is present here, because its absence was turned into an error above.
    options.out = arguments.options.at("out");
    options.unit = arguments.has("unit") ? arguments.options.at("unit") : std::string();
    options.attempts = attempts.value_or(options.attempts);
    options.timeScale = timeScale.value_or(options.timeScale);
    return options;
}

// Keeps a recording that could not be saved where the program finds it:
// its recovery file, offered at its next start, unless that holds another
// recording already; then a file beside it named after the test's time.
// The path, or nothing when no file could be made.
std::optional<std::filesystem::path> keepRecording(const core::Workspace& workspace)
{
    // Tries the recovery file first. If that cannot be created, names beside it are tried in turn:
    // recovery-STAMP.qvd, then recovery-STAMP-2.qvd up to -99, with STAMP taken from the test's
    // date and time.
    const std::filesystem::path recovery = programPaths().recoveryPath;
    std::error_code ignored;
    // A failure here is left for createFile to report, and the functions below fall through to
    // nothing.
    std::filesystem::create_directories(recovery.parent_path(), ignored);
    // Encoded once and reused for every name tried.
    const std::string bytes
        = results::encodeMeasurementFile(workspace.record, workspace.subjectDetails);
    if (common::createFile(recovery, bytes).written())
        return recovery;
    const std::string stem
        = "recovery-" + results::testDateText(workspace.record.testDateTime, "%Y%m%d-%H%M%S");
    for (int n = 1; n < 100; ++n) {
        const auto beside = recovery.parent_path()
            / (stem + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".qvd");
        const common::WriteOutcome outcome = common::createFile(beside, bytes);
        if (outcome.written())
            return beside;
        // EEXIST means the name is taken, so the next number is tried; any other error ends the
        // search and nothing is returned.
        if (outcome.error != EEXIST)
            break;
    }
    return std::nullopt;
}

// Saves the recording to `out` (over an existing file only with `force`);
// when that fails, keeps it aside and says where. The exit status.
int save(const core::Workspace& workspace, const std::filesystem::path& out, bool force)
{
    std::string error;
    const std::string bytes
        = results::encodeMeasurementFile(workspace.record, workspace.subjectDetails);
    // writeOutput overwrites an existing file only when force is set; it fills error on failure.
    if (writeOutput(out, bytes, force, error)) {
        std::cerr << "Saved " << printable(out.string())
                  << ", attempts: " << workspace.record.attemptCount.load() << '\n';
        return 0;
    }
    std::cerr << "quorvalenta-cli record: cannot write " << error << '\n';
    if (const auto kept = keepRecording(workspace))
        std::cerr << "quorvalenta-cli record: the recording is kept in "
                  << printable(kept->string()) << "; open it in the program and save it\n";
    else
        std::cerr << "quorvalenta-cli record: the recording could not be kept either\n";
    // The status is 1 even when the recording was kept aside, since FILE was not written.
    return 1;
}

// Only the simulator is given the time scale; ftdi and tty ports run in real time whatever
// --time-scale says.
std::unique_ptr<link::UnitPort> openPort(const link::UnitChoice& choice, int timeScale)
{
    if (choice.kind != link::UnitChoice::Kind::Simulator)
        return link::makeUnitPort(choice);
    return simulatedSkater(timeScale);
}

int run(const std::vector<std::string>& argv)
{
    // The first list holds options that take a value and the second holds bare flags.
    const Arguments arguments(argv,
        { "out", "unit", "attempts", "time", "start-force", "time-scale" }, { "force", "power" });
    std::string optionError;
    const auto options = parseOptions(arguments, optionError);
    if (!options)
        return usageError("record", optionError, kUsage);
    const char* unitVariable = std::getenv("QUORVALENTA_UNIT");
    // An explicit --unit wins, and an empty one leaves the choice to QUORVALENTA_UNIT or auto, as
    // the help says.
    const auto choice
        = link::resolveUnitChoice(options->unit, unitVariable ? unitVariable : "", "");
    if (!choice.choice)
        return usageError("record", choice.error, kUsage);
    // Checked before the skater starts, so no test is recorded for nothing;
    // the calibration file is read, never written.
    const std::string refusal
        = outputRefusal(options->out, { programPaths().calibrationPath }, arguments.has("force"));
    if (!refusal.empty()) {
        std::cerr << aboutFile("record", options->out) << refusal << '\n';
        return 1;
    }

    auto workspace = std::make_unique<core::Workspace>();
    // The calibration is read before the option overrides below, so --time and --start-force
    // replace the program's values only for this run.
    if (!readProgramCalibration("record", workspace->settings, true))
        return 1;
    core::Settings& settings = workspace->settings;
    core::CalibrationSet& calibration = settings.currentCalibration;
    const bool power = arguments.has("power");
    // A power test's time goes to settings.powerTestTime and a force test's time to the
    // calibration; the start force is set in both cases.
    if (power)
        settings.powerTestTime = options->time.value_or(settings.powerTestTime);
    else
        calibration.testTime = options->time.value_or(calibration.testTime);
    calibration.startForce = options->startForce.value_or(calibration.startForce);

    link::UnitLink unitLink(*workspace, openPort(*choice.choice, options->timeScale));
    // Installed before any weighing or recording, so Ctrl+C ends the running attempt and what was
    // recorded is still saved.
    catchInterrupt();
    const double speedUp = options->timeScale;
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    // One start time for the whole test, truncated to 32 bits for perform.
    const auto now = static_cast<int32_t>(std::time(nullptr));
    AttemptEnd end = AttemptEnd::Done;
    if (power) {
        std::cerr << "Power test on " << unitLink.port().name() << ": " << options->attempts
                  << " attempts of " << settings.powerTestTime << " s\n";
        // In a power test, perform only runs once the weighing has ended as Done. An interrupted
        // weighing returns 1 with no message and saves nothing.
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
        // A force test that cannot start ends before any attempt, and no file is written.
        if (!test.perform(now)) {
            std::cerr << procedures::kCommunicationError << '\n';
            return 1;
        }
        std::cerr << "Force test on " << unitLink.port().name() << ": " << options->attempts
                  << " attempts of " << calibration.testTime << " s, start force "
                  << calibration.startForce << " N\n";
        // With a test time of 10 s, a full bar is 10000 samples.
        RecordProgress progress(stderr, terminal, calibration.testTime * 1000);
        end = recordAttempts(
            test, options->attempts, false, workspace->record, progress, attemptTick(speedUp));
    }

    // A unit failure during the attempts is reported, but the attempts recorded so far are still
    // saved.
    if (end == AttemptEnd::UnitFailed)
        std::cerr << procedures::kCommunicationError << '\n';
    // Zero attempts means nothing to save, and FILE is left untouched.
    if (workspace->record.attemptCount.load() < 1) {
        std::cerr << "quorvalenta-cli record: nothing was recorded\n";
        return 1;
    }
    const int saved = save(*workspace, options->out, arguments.has("force"));
    // A failed unit makes the status 1 even when saving worked; otherwise it is save's status.
    return end == AttemptEnd::UnitFailed ? 1 : saved;
}

} // namespace

Command recordCommand()
{
    return { "record", kUsage, &run, kHelp };
}

} // namespace qv::cli
