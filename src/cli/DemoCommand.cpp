// quorvalenta-cli demo: a lab's day on the simulated measuring unit, for
// machines without a display and for a first look: calibration, a subject
// in a register, a force test and a power test saved into the subject's
// dated folder, the reports as PDF and the export, the force test's pushes
// and the subject's history, then the files it made.
#include "AttemptRecording.h"
#include "Commands.h"
#include "DemoRegister.h"
#include "Interrupt.h"
#include "MeasurementInput.h"
#include "ReportPdf.h"

#include "core/CalibrationFile.h"
#include "link/UnitLink.h"
#include "procedures/CalibrationProcedure.h"
#include "procedures/ForceTestProcedure.h"
#include "procedures/PowerTestProcedure.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"
#include "results/SpreadsheetExport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace qv::cli {

namespace {

// Printed by usageError from `run` and listed by the help.
constexpr const char* kUsage = "demo [--folder DIR] [--time-scale F] [--attempts N] [--seconds S]";

// The ranges given here must agree with the limits `run` passes to `bounded`. Those limits are
// time scale 1 to 100, attempts 1 to core::kMaxAttempts, and seconds 1 to 60.
constexpr const char* kHelp
    = "Plays a lab's day on the simulated measuring unit: the three calibration steps, a club\n"
      "and a subject created in a demo register, a force test and a power test with its\n"
      "weighing saved into the subject's dated folder, the digital report, the summary and\n"
      "the diagnose graph of the force test as PDF, its export, the force test's pushes\n"
      "(each push, each attempt's figures and the Pushes report as PDF), the subject's\n"
      "history of both tests, then a list of the files.\n"
      "  --folder DIR     where the demo keeps its program folder and register (default:\n"
      "                   demo in the program folder); files of an earlier demo are replaced\n"
      "  --time-scale F   simulated seconds per real second, 1 to 100 (default 1)\n"
      "  --attempts N     attempts of each test, 1 to 10 (default 3)\n"
      "  --seconds S      seconds per attempt, 1 to 60 (default 3)\n";

// The digital report and the export at the interval a lab reads first.
constexpr int32_t kReportInterval = 1000;

// The skater of the demo: weighed standing still, then pushing on the
// running belt (the plate measures the pushes).
constexpr double kSkaterKg = 78.0;
// Belt speed for both tests; calibration uses its own 20 km/h reference.
constexpr double kBeltKmh = 18.0;

using Clock = std::chrono::steady_clock;

// A step that could not be done ends the day.
using DemoFailed = std::runtime_error;

// What the steps of one day share. Each step adds every path it writes to `files`, in order, for
// the list at the end.
struct Day {
    core::ProgramPaths paths;
    double timeScale = 1.0;
    int attempts = 3;
    int seconds = 3;
    // Passed by reference to the unit link and to every procedure of the day.
    std::unique_ptr<core::Workspace> workspace = std::make_unique<core::Workspace>();
    // Not owning: `run` moves the unit into `unitLink` and keeps this pointer, so the steps can
    // set the simulated weight, speed and strokes.
    link::SimulatedUnit* unit = nullptr;
    std::unique_ptr<link::UnitLink> unitLink;
    std::vector<std::filesystem::path> files;
};

// Drops leading spaces only: "  12.5" gives "12.5", and a string of spaces gives an empty one.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Starts one step with the reference weight and speed, then ticks at the procedure's tick scaled
// by the time scale until it stops waiting. A refused start throws the communication error, and
// Failed throws; Done returns.
void runStep(procedures::CalibrationProcedure& calibration, procedures::CalibrationStep step,
    int32_t weightKg, int32_t speedKmh, const Day& day)
{
    if (!calibration.go(step, weightKg, speedKmh))
        throw DemoFailed(procedures::kCommunicationError);
    procedures::StepTick result = procedures::StepTick::Waiting;
    tickEvery(Duration(procedures::CalibrationProcedure::kTickMs / day.timeScale), [&] {
        result = calibration.tick();
        return result != procedures::StepTick::Waiting;
    });
    if (result == procedures::StepTick::Failed)
        throw DemoFailed("a calibration step failed");
}

// The three steps against the unit's hidden constants, then OK: the
// calibration file is written.
void calibrate(Day& day)
{
    link::SimulatedUnit& unit = *day.unit;
    std::printf("Calibration on the %s\n", day.unitLink->port().name().c_str());
    {
        procedures::CalibrationProcedure calibration(*day.workspace, *day.unitLink);
        // Offset with an empty plate and a stopped belt; 50 kg for Force; 20 km/h for Speed. The
        // simulated load and speed match the 50 and 20 each step is given as its reference.
        unit.setWeight(0.0);
        unit.setSpeed(0.0);
        runStep(calibration, procedures::CalibrationStep::Offset, 50, 20, day);
        unit.setWeight(50.0);
        runStep(calibration, procedures::CalibrationStep::Force, 50, 20, day);
        unit.setWeight(0.0);
        unit.setSpeed(20.0);
        runStep(calibration, procedures::CalibrationStep::Speed, 50, 20, day);
        calibration.finish();
    }
    // Read after `finish`, from the settings the procedure worked on.
    core::CalibrationSet& found = day.workspace->settings.currentCalibration;
    const link::TrueCalibration& truth = unit.trueCalibration();
    std::printf("  found offset %.2f, %.4f N per unit, speed factor %.1f\n"
                "  (the unit's hidden %.2f, %.4f, %.1f)\n",
        double { found.forceOffset }, double { found.forceFactor }, double { found.speedFactor },
        truth.forceOffset, truth.newtonsPerUnit, truth.speedFactor);
    // Both test times become --seconds before the file is written, so the file carries them too.
    found.testTime = day.seconds;
    day.workspace->settings.powerTestTime = day.seconds;
    if (!core::WriteCalibrationFile(day.paths.calibrationPath, day.workspace->settings))
        throw DemoFailed("cannot write " + day.paths.calibrationPath.string());
    day.files.push_back(day.paths.calibrationPath);
}

// The save flow: the subject from the register, the file in its dated folder.
std::filesystem::path save(Day& day, DemoRegister& subjects, const std::string& name)
{
    core::Workspace& workspace = *day.workspace;
    // False when the register yields no valid subject; enterSkater has then said why on stderr.
    if (!subjects.fillDetails(workspace.subjectDetails))
        throw DemoFailed("the register took no subject");
    // save runs for both tests, so the club and subject files are added only the first time.
    for (const auto& file : { subjects.clubFile(), subjects.subjectFile() })
        if (std::find(day.files.begin(), day.files.end(), file) == day.files.end())
            day.files.push_back(file);
    // The folder comes from the register, by the recorded test time, and the file name is fixed
    // for each test.
    auto path = subjects.dataFolder(workspace.record.testDateTime) / name;
    StderrReporter reporter;
    if (!results::writeMeasurementFile(path, workspace, reporter))
        throw DemoFailed("cannot save " + path.string());
    day.files.push_back(path);
    // attemptCount is atomic, so it is read with load.
    std::printf("  saved for %s, %d attempts\n", workspace.subjectDetails.name.c_str(),
        workspace.record.attemptCount.load());
    return path;
}

void record(procedures::AttemptProcedure& test, bool firstRunning, const Day& day)
{
    // RecordProgress is told whether stderr is a terminal; its output goes to stderr either way.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    // Attempt length in milliseconds: 3 s gives 3000.
    RecordProgress progress(stderr, terminal, day.seconds * 1000);
    const AttemptEnd end = recordAttempts(test, day.attempts, firstRunning, day.workspace->record,
        progress, attemptTick(day.timeScale));
    // Unit failure and Ctrl+C both end the day; the test in progress is not saved.
    if (end == AttemptEnd::UnitFailed)
        throw DemoFailed(procedures::kCommunicationError);
    if (end == AttemptEnd::Interrupted)
        throw DemoFailed("interrupted");
}

std::filesystem::path forceTest(Day& day, DemoRegister& subjects)
{
    std::printf("Force test: %d attempts of %d s\n", day.attempts, day.seconds);
    // An empty plate and the belt running with the skater's strokes.
    day.unit->setWeight(0.0);
    day.unit->setSpeed(kBeltKmh);
    day.unit->setStrokes(60.0, 80.0);
    procedures::ForceTestProcedure test(*day.workspace, *day.unitLink);
    // The current time, cut to 32 bits, as the test's date and time.
    if (!test.perform(static_cast<int32_t>(std::time(nullptr))))
        throw DemoFailed(procedures::kCommunicationError);
    // false: the force test's first attempt is started with START like the others.
    record(test, false, day);
    return save(day, subjects, "force.qvd");
}

// The weighing on a still plate, then attempts recorded from their start.
void powerTest(Day& day, DemoRegister& subjects)
{
    std::printf("Power test: weighing, then %d attempts of %d s\n", day.attempts, day.seconds);
    // The weighing needs a still plate: no strokes, the belt stopped, the skater's weight on it.
    day.unit->setStrokes(0.0, 0.0);
    day.unit->setSpeed(0.0);
    day.unit->setWeight(kSkaterKg);
    const AttemptEnd weighed = weigh(*day.workspace, *day.unitLink, weighingTick(day.timeScale));
    if (weighed != AttemptEnd::Done)
        throw DemoFailed(
            weighed == AttemptEnd::Interrupted ? "interrupted" : procedures::kCommunicationError);
    // After the weighing the plate is emptied and the belt runs as in the force test.
    day.unit->setWeight(0.0);
    day.unit->setSpeed(kBeltKmh);
    day.unit->setStrokes(60.0, 80.0);
    procedures::PowerTestProcedure test(*day.workspace, *day.unitLink);
    if (!test.perform(static_cast<int32_t>(std::time(nullptr))))
        throw DemoFailed(procedures::kCommunicationError);
    // true: the power test's first attempt already runs after `perform`, so it gets no START.
    record(test, true, day);
    save(day, subjects, "power.cv2");
}

// The saved force test read back as `print` and `export` read it, then
// its three report pages and its spreadsheet document.
void reports(Day& day, const std::filesystem::path& measurement)
{
    std::printf("Reports of the force test\n");
    // Read back from the saved file with no options, so the reports show what was saved, not the
    // workspace in memory.
    const auto workspace
        = loadMeasurement("demo", measurement.string(), Arguments({}, {}, {}), Use::Report);
    if (!workspace)
        throw DemoFailed("cannot read " + measurement.string());
    // Results are computed before the rows are made. Cells 0 to 3 are the attempt, speed, power
    // and force, padded, hence `trimmed`.
    results::computeAttemptResults(workspace->record);
    for (const results::RowTexts& row : results::attemptTableRows(workspace->record))
        std::printf("  attempt %s: speed %s km/h, power %s W, force %s N\n",
            trimmed(row[0]).c_str(), trimmed(row[1]).c_str(), trimmed(row[2]).c_str(),
            trimmed(row[3]).c_str());
    const std::filesystem::path folder = measurement.parent_path();
    // Kept alive across the three PDF writes.
    const OffscreenApplication application;
    for (const char* report : { "digital", "summary", "diagnose" }) {
        const auto pdf = folder / ("force-" + std::string(report) + ".pdf");
        std::string error;
        if (!writeReportPdf(*workspace, { report, 0, kReportInterval, 0, 0 }, pdf, error))
            throw DemoFailed("cannot write " + error);
        day.files.push_back(pdf);
    }
    // The same interval as the digital report, so the export and that report use the same
    // intervals.
    const auto rows = results::intervalTableRows(workspace->record, 0, kReportInterval);
    const auto exported = folder / "force-export.xml";
    std::string error;
    if (!results::writeSpreadsheetDocument(exported,
            results::spreadsheetDocument(
                workspace->subjectDetails.name, workspace->record.testDateTime, rows),
            &error))
        throw DemoFailed("cannot write " + error);
    day.files.push_back(exported);
}

// Another command of this program, as if it were called by its name.
void runCommand(const std::string& name, const std::vector<std::string>& arguments)
{
    // Looked up by name in the same table the help lists.
    const auto command = std::find_if(
        commands().begin(), commands().end(), [&name](const Command& c) { return c.name == name; });
    if (command == commands().end())
        throw DemoFailed("no command " + name);
    // stdout is flushed before the command and std::cout after it, so its lines and the demo's
    // keep their order.
    std::fflush(stdout);
    const int status = command->run(arguments);
    std::cout.flush();
    // A command that fails ends the day.
    if (status != 0)
        throw DemoFailed(name + " failed");
}

// The force test's pushes as `pushes` lists them with each attempt's
// figures, and the first attempt's Pushes report as `print` writes it.
void pushes(Day& day, const std::filesystem::path& measurement)
{
    std::printf("\nPushes of the force test\n");
    // Given the saved force-test file, as an operator would pass it.
    runCommand("pushes", { measurement.string() });
    const auto workspace
        = loadMeasurement("demo", measurement.string(), Arguments({}, {}, {}), Use::Report);
    if (!workspace)
        throw DemoFailed("cannot read " + measurement.string());
    const auto pdf = measurement.parent_path() / "force-pushes.pdf";
    const OffscreenApplication application;
    std::string error;
    if (!writeReportPdf(*workspace, { "pushes", 0, kReportInterval, 0, 0 }, pdf, error))
        throw DemoFailed("cannot write " + error);
    day.files.push_back(pdf);
}

// The subject's season as `history` lists it: both tests of the day.
void history(const std::filesystem::path& measurement)
{
    // the subject's folder holds the program's folder of dated folders
    const std::filesystem::path subject = measurement.parent_path().parent_path().parent_path();
    std::printf("\nHistory of the subject\n");
    // Run after both saves, so the history holds both tests of the day.
    runCommand("history", { subject.string() });
}

// Reports and pushes read the saved force test. The power test comes before pushes and history, so
// the history finds both files.
void playDay(Day& day)
{
    calibrate(day);
    std::printf("Register in %s\n", day.paths.registerRoot.string().c_str());
    DemoRegister subjects(day.paths.registerRoot);
    const auto measurement = forceTest(day, subjects);
    reports(day, measurement);
    powerTest(day, subjects);
    pushes(day, measurement);
    history(measurement);
}

// Minimum 1 through `number`, then a maximum. With maximum 10: absent gives the fallback, 0 gives
// no value, and 12 also gives no value.
std::optional<int> bounded(
    const Arguments& arguments, const std::string& name, int fallback, int maximum)
{
    const auto value = arguments.number(name, fallback, 1);
    return value && *value <= maximum ? value : std::nullopt;
}

int run(const std::vector<std::string>& argv)
{
    // No flags; every option takes a value, and any positional argument is an error.
    const Arguments arguments(argv, { "folder", "time-scale", "attempts", "seconds" }, {});
    const auto timeScale = bounded(arguments, "time-scale", 1, 100);
    const auto attempts = bounded(arguments, "attempts", 3, core::kMaxAttempts);
    const auto seconds = bounded(arguments, "seconds", 3, 60);
    if (!arguments.error.empty() || !arguments.positional.empty() || !timeScale || !attempts
        || !seconds)
        return usageError(
            "demo", arguments.error.empty() ? "bad arguments" : arguments.error, kUsage);
    // Without --folder, "demo" inside the program folder found beside this executable.
    const std::filesystem::path folder = arguments.has("folder")
        ? std::filesystem::path(arguments.options.at("folder"))
        : programPaths().programDirectory / "demo";

    Day day;
    // A program folder beside its register, as an installation has them.
    day.paths = core::makeProgramPaths(std::filesystem::absolute(folder) / "Quorvalenta");
    // Creates any missing parent folders; if that fails, the command exits with 1 before anything
    // runs.
    std::error_code error;
    std::filesystem::create_directories(day.paths.programDirectory, error);
    if (error) {
        std::cerr << "quorvalenta-cli demo: cannot create " << day.paths.programDirectory.string()
                  << ": " << error.message() << '\n';
        return 1;
    }
    day.timeScale = *timeScale;
    day.attempts = *attempts;
    day.seconds = *seconds;
    // The raw pointer is taken before ownership moves into the unit link.
    auto unit = std::make_unique<link::SimulatedUnit>();
    unit->setTimeScale(day.timeScale);
    day.unit = unit.get();
    day.unitLink = std::make_unique<link::UnitLink>(*day.workspace, std::move(unit));
    // Set before the day begins, so every tick loop sees Ctrl+C through interruptRequested.
    catchInterrupt();

    // Line by line, so the steps keep their place among the progress on stderr.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf(
        "A lab's day on the simulated measuring unit at %g times real time\n\n", day.timeScale);
    // A steady clock, so a change of the system time does not change the reported length.
    const auto started = Clock::now();
    try {
        playDay(day);
    } catch (const DemoFailed& failure) {
        std::cerr << "quorvalenta-cli demo: " << failure.what() << '\n';
        return 1;
    }
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("\nFiles written:\n");
    for (const auto& file : day.files)
        std::printf("  %s\n", file.string().c_str());
    std::printf("\nThe day took %.1f s at %g times real time.\n", took, day.timeScale);
    // A stdout that cannot be flushed, such as on a full disk, turns the status into 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

Command demoCommand()
{
    // The help text is what "demo --help" prints after the usage.
    return { "demo", kUsage, &run, kHelp };
}

} // namespace qv::cli
