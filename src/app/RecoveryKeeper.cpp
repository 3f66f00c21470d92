#include "RecoveryKeeper.h"

#include "OperatorPrompts.h"

#include "core/Workspace.h"
#include "results/MeasurementFile.h"
#include "results/RecoveryFile.h"

#include <memory>
#include <system_error>
#include <utility>

namespace qv::app {

namespace {

// The measurement read aside becomes the held one, as reading the file
// into the workspace makes it (the subject's age is not in the file).
void takeMeasurement(core::Workspace& found, core::Workspace& held)
{
    const int32_t age = held.subjectDetails.age;
    held.subjectDetails = found.subjectDetails;
    held.subjectDetails.age = age;

    core::MeasurementRecord& from = found.record;
    core::MeasurementRecord& to = held.record;
    std::swap(to.samples, from.samples);
    to.sampleCount = from.sampleCount;
    to.attemptCount.store(from.attemptCount.load());
    to.testDateTime = from.testDateTime;
    to.testCalibration = from.testCalibration;
    to.bodyWeight = from.bodyWeight;
    to.repetitionCount = from.repetitionCount;
    to.resultsReady = from.resultsReady;
    to.dataSaved = from.dataSaved;
    ++to.generation;
}

} // namespace

RecoveryKeeper::RecoveryKeeper(core::Workspace& workspace, std::filesystem::path path)
    : ws_(workspace)
    , path_(std::move(path))
{
}

void RecoveryKeeper::keep(int32_t attempts)
{
    if (path_.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    results::writeRecoveryFile(path_, ws_, attempts);
}

void RecoveryKeeper::drop()
{
    if (path_.empty())
        return;
    std::error_code error;
    std::filesystem::remove(path_, error);
}

bool RecoveryKeeper::offer(OperatorPrompts& prompts, results::MeasurementFileReader& reader)
{
    std::error_code error;
    if (path_.empty() || !std::filesystem::is_regular_file(path_, error))
        return false;
    // Read aside first: the question names what the file holds.
    auto found = std::make_unique<core::Workspace>();
    if (!reader.read(path_, *found, prompts)) {
        drop(); // damaged: nothing in it to restore
        return false;
    }
    if (!prompts.askYesNo(QString::fromStdString(results::recoveryQuestion(*found)))) {
        drop();
        return false;
    }
    takeMeasurement(*found, ws_);
    return true;
}

} // namespace qv::app
