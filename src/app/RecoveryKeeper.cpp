/*
 * Keeps, drops and offers back a recovery file for an unsaved recording. Beside it sits a .subject
 * file holding the register subject's folder. keep() writes both files and drop() removes both.
 * offer() reads the file silently into a separate workspace, asks a question built from its
 * contents, and moves the data into the live workspace only on Yes. A file that cannot be read
 * goes through offerDamaged: it is renamed aside, its whole attempts are salvaged into a new
 * recovery file, and that file is offered like a normal one.
 */
#include "RecoveryKeeper.h"

#include "OperatorPrompts.h"

#include "common/SafeWrite.h"

#include "core/Workspace.h"
#include "results/MeasurementFile.h"
#include "results/RecoveryFile.h"
#include "results/RecoverySalvage.h"
#include "results/TestDateText.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace qv::app {

namespace {

// The measurement read aside becomes the held one, as reading the file
// into the workspace makes it (the subject's age is not in the file).
void takeMeasurement(core::Workspace& found, core::Workspace& held)
{
    // The held age is kept because the file does not carry it.
    const int32_t age = held.subjectDetails.age;
    held.subjectDetails = found.subjectDetails;
    held.subjectDetails.age = age;

    core::MeasurementRecord& from = found.record;
    core::MeasurementRecord& to = held.record;
    // The sample buffers are swapped, not copied. The read-aside workspace ends up with the old
    // samples and is discarded by the caller.
    std::swap(to.samples, from.samples);
    to.sampleCount = from.sampleCount;
    to.attemptCount.store(from.attemptCount.load());
    to.testDateTime = from.testDateTime;
    to.testCalibration = from.testCalibration;
    to.bodyWeight = from.bodyWeight;
    to.repetitionCount = from.repetitionCount;
    to.resultsReady = from.resultsReady;
    to.dataSaved = from.dataSaved;
    // Incremented after every field is in place, so the held record's generation differs from any
    // value seen before the take.
    ++to.generation;
}

// Reads tried before the operator is asked say nothing.
class Unheard : public core::Reporter {
public:
    // Discards every report so the silent reads before the question show nothing.
    void report(const std::string&) override { }
};

} // namespace

RecoveryKeeper::RecoveryKeeper(core::Workspace& workspace, std::filesystem::path path)
    : ws_(workspace)
    , path_(std::move(path))
{
}

void RecoveryKeeper::keep(int32_t attempts)
{
    // An empty path makes keep a no-op, as the constructor allows.
    if (path_.empty())
        return;
    std::error_code error;
    // A failure to create the folder is only recorded in error. The write below runs regardless.
    std::filesystem::create_directories(path_.parent_path(), error);
    results::writeRecoveryFile(path_, ws_, attempts);
    // With no source, or an empty folder, an old .subject file is removed so a stale folder is not
    // restored with this recording.
    const std::string folder = subjectFolderSource_ ? subjectFolderSource_() : std::string();
    if (folder.empty())
        std::filesystem::remove(subjectPath(), error);
    else
        common::replaceFile(subjectPath(), folder);
}

void RecoveryKeeper::drop()
{
    if (path_.empty())
        return;
    std::error_code error;
    std::filesystem::remove(path_, error);
    std::filesystem::remove(subjectPath(), error);
}

std::filesystem::path RecoveryKeeper::subjectPath() const
{
    std::filesystem::path subject = path_;
    // Swaps the extension, for example dir/recovery.dat becomes dir/recovery.subject.
    return subject.replace_extension(".subject");
}

void RecoveryKeeper::restoreSubjectFolder()
{
    // If the .subject file is missing, the stream fails and the restored folder becomes empty.
    std::ifstream in(subjectPath(), std::ios::binary);
    restoredSubjectFolder_.assign(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool RecoveryKeeper::offer(OperatorPrompts& prompts, results::MeasurementFileReader& reader)
{
    std::error_code error;
    // Without a path or a regular file there is nothing to offer, and the workspace is left alone.
    if (path_.empty() || !std::filesystem::is_regular_file(path_, error))
        return false;
    // Read aside first: the question names what the file holds.
    auto found = std::make_unique<core::Workspace>();
    Unheard unheard;
    // A failed read is not deleted; it goes to the damaged path instead.
    if (!reader.read(path_, *found, unheard))
        return offerDamaged(prompts, reader);
    // Declining deletes the recovery file and its .subject file.
    if (!prompts.askYesNo(QString::fromStdString(results::recoveryQuestion(*found)))) {
        drop();
        return false;
    }
    // The data reach the live workspace only after Yes, so declining leaves it untouched.
    takeMeasurement(*found, ws_);
    restoreSubjectFolder();
    return true;
}

bool RecoveryKeeper::offerDamaged(OperatorPrompts& prompts, results::MeasurementFileReader& reader)
{
    std::string bytes;
    {
        // The stream is scoped so the file is closed before keepAside renames it.
        std::ifstream in(path_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A cut-off file has lost its time stamp: the last time an attempt was
    // kept is close to it.
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path_, error);
    // When the modification time cannot be read, the current time is used instead.
    const auto lostTime = error
        ? std::time(nullptr)
        : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    const std::string salvaged
        = results::salvageMeasurementFile(bytes, static_cast<int32_t>(lostTime));

    // The file is moved aside before the message so the message can name its new place. keepAside
    // returns path_ when the rename failed.
    const std::filesystem::path kept = keepAside();
    prompts.message(QStringLiteral("The recording left unsaved when the program last ended "
                                   "cannot be read whole. The file is kept as %1.")
                        .arg(QString::fromStdString(kept.string())));

    // The whole attempts become the recovery file again, read as any other;
    // never over the damaged file itself.
    if (salvaged.empty() || kept == path_ || !common::replaceFile(path_, salvaged).written())
        return false;
    // Reached only when salvage produced bytes, the damaged file was moved away, and those bytes
    // were written at path_.
    auto found = std::make_unique<core::Workspace>();
    Unheard unheard;
    // A salvaged file that fails to read, holds no attempt, or is declined is dropped. The damaged
    // original stays aside.
    if (!reader.read(path_, *found, unheard) || found->record.attemptCount.load() < 1
        || !prompts.askYesNo(QString::fromStdString(results::recoveryQuestion(*found)))) {
        drop();
        return false;
    }
    takeMeasurement(*found, ws_);
    restoreSubjectFolder();
    return true;
}

std::filesystem::path RecoveryKeeper::keepAside() const
{
    // Gives names like <stem>-damaged-<date and time><ext>. Clashes become <stem>-damaged-<date
    // and time>-2<ext>, then -3, and so on.
    const std::string date
        = results::testDateText(static_cast<int32_t>(std::time(nullptr)), "%Y-%m-%d_%H-%M-%S");
    const std::string stem = path_.stem().string() + "-damaged-" + date;
    std::filesystem::path aside = path_.parent_path() / (stem + path_.extension().string());
    std::error_code error;
    for (int n = 2; std::filesystem::exists(aside, error); ++n)
        aside = path_.parent_path() / (stem + "-" + std::to_string(n) + path_.extension().string());
    std::filesystem::rename(path_, aside, error);
    // On a failed rename this returns path_, which offerDamaged takes to mean the file was not
    // kept aside.
    return error ? path_ : aside;
}

} // namespace qv::app
