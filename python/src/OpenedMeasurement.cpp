/*
 * Reads one measurement file into a Workspace held by a shared_ptr, with the interpreter's lock
 * released, and turns the reader's messages into one error text. It then builds a dict per
 * attempt: float32 force, speed and power filled after the lock is released, and int32 views that
 * borrow the workspace's stored samples. pushes and summary release the lock, take the per-object
 * mutex, and format their cells with dot decimals. Only after the guarded block ends do they pass
 * the rows to tableColumns, which builds Python objects again.
 */
#include "OpenedMeasurement.h"

#include "FileError.h"
#include "Tables.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushTable.h"
#include "analysis/SubjectHistory.h"
#include "analysis/SummaryTable.h"
#include "core/Reporter.h"
#include "results/MeasurementFile.h"
#include "results/Messages.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"
#include "results/TestDateText.h"

#include <algorithm>
#include <span>
#include <vector>

namespace qv::python {

namespace {

// Keeps each message in order instead of showing it, so that refusal can join them into one text.
struct CollectedMessages : core::Reporter {
    std::vector<std::string> messages;
    void report(const std::string& message) override { messages.push_back(message); }
};

// The reader's refusal as the companion states it: the file, then why;
// the messages that name the file themselves stay as they are.
std::string refusal(const std::vector<std::string>& messages, const std::string& path)
{
    std::string text;
    for (const std::string& message : messages) {
        // Only the reader's two generic messages get the path and a reason added; any other
        // message is kept word for word. For example {kErrorOpeningFile, M} becomes "path:
        // <reason>; M".
        const bool named
            = message != results::kErrorOpeningFile && message != results::kIncompatibleData;
        text += (text.empty() ? "" : "; ")
            + (named ? message : path + ": " + results::refusalReason(message, path));
    }
    // A refused read that reported nothing still gives a text, so the caller never mistakes a
    // refusal for success.
    return text.empty() ? path + ": " + std::string(results::kIncompatibleData) : text;
}

// Empty when `path` was read into `workspace` and can be reported on.
std::string readInto(
    core::Workspace& workspace, const std::string& path, const std::string& codePage)
{
    CollectedMessages reporter;
    if (!results::readMeasurementFile(path, workspace, reporter, codePage))
        return refusal(reporter.messages, path);
    // An empty message means the calibration passed, and the empty text is returned as the success
    // signal; otherwise the path is put in front.
    const std::string damaged = results::damagedCalibrationMessage(workspace.record);
    return damaged.empty() ? damaged : path + ": " + damaged;
}

int heldAttempts(const core::MeasurementRecord& record)
{
    // attemptCount is read with load() and clamped to 0..kMaxAttempts, so a count of -3 held in
    // the file gives no attempts and never indexes past the per-attempt arrays.
    return std::clamp(record.attemptCount.load(), 0, core::kMaxAttempts);
}

} // namespace

OpenedMeasurement::OpenedMeasurement(std::string path, const std::string& codePage)
    : path_(std::move(path))
    , workspace_(std::make_shared<core::Workspace>())
{
    std::string error;
    {
        // readInto touches no Python object, so other Python threads run while the file is read;
        // the lock returns at the closing brace, before the throw.
        py::gil_scoped_release unlocked;
        error = readInto(*workspace_, path_, codePage);
    }
    if (!error.empty())
        throw FileError(error);
    // Runs with the lock held again, which convertAttempts needs to create NumPy arrays; a refused
    // file has already thrown and gets none.
    convertAttempts();
}

void OpenedMeasurement::convertAttempts()
{
    // Holds each attempt's buffer pointers, so the conversion can fill them after the lock is
    // released without touching py::array objects.
    struct Arrays {
        int32_t attempt;
        std::span<float> force, speed, power;
    };
    const core::MeasurementRecord& record = workspace_->record;
    // The stored samples are lent, not copied: fresh memory costs a page
    // fault per 4 KB, more than the copy itself.
    const py::capsule lender(new std::shared_ptr<core::Workspace>(workspace_),
        [](void* kept) { delete static_cast<std::shared_ptr<core::Workspace>*>(kept); });
    // Passing a base makes the array borrow `samples` rather than copy them. Setting write to
    // false keeps Python from changing the samples the analysis reads later.
    const auto lent = [&lender](const int32_t* samples, py::ssize_t n) {
        py::array_t<int32_t> view(n, samples, lender);
        view.attr("setflags")(py::arg("write") = false);
        return view;
    };
    std::vector<Arrays> arrays;
    for (int32_t a = 0; a < heldAttempts(record); ++a) {
        // The stored count is clamped to 0..kChannelLength, so a damaged count cannot make a view
        // or a conversion run past the channel.
        const auto n = py::ssize_t(
            std::clamp(record.sampleCount[std::size_t(a)], 0, core::SampleStore::kChannelLength));
        py::array_t<float> force(n), speed(n), power(n);
        const auto size = std::size_t(n);
        arrays.push_back({ a, { force.mutable_data(), size }, { speed.mutable_data(), size },
            { power.mutable_data(), size } });
        py::dict attempt;
        attempt["force"] = force;
        attempt["speed"] = speed;
        attempt["power"] = power;
        attempt["raw_force"] = lent(record.samples.force(a), n);
        attempt["raw_speed"] = lent(record.samples.speed(a), n);
        attempts_.append(attempt);
    }
    // The spans point into buffers that attempts_ keeps alive, so they stay valid here; the lock
    // is taken back when `unlocked` is destroyed at return.
    py::gil_scoped_release unlocked;
    for (const Arrays& to : arrays) {
        results::convertSamples(record, to.attempt, core::Quantity::Force, 0, to.force);
        results::convertSamples(record, to.attempt, core::Quantity::Speed, 0, to.speed);
        results::convertSamples(record, to.attempt, core::Quantity::Power, 0, to.power);
    }
}

std::string OpenedMeasurement::kind() const
{
    // The kind comes from the file's path, not from its contents.
    return std::string(analysis::kindName(analysis::kindOfFile(path_)));
}

py::dict OpenedMeasurement::subject() const
{
    const core::SubjectDetails& s = workspace_->subjectDetails;
    py::dict details;
    details["name"] = s.name;
    details["sex"] = s.sex;
    details["age"] = s.age;
    details["height"] = s.height;
    details["weight"] = s.weight;
    details["comments"] = py::make_tuple(s.comment1, s.comment2, s.comment3);
    return details;
}

py::dict OpenedMeasurement::calibration() const
{
    const core::CalibrationSet& c = workspace_->record.testCalibration;
    py::dict values;
    values["force_offset"] = c.forceOffset;
    values["force_factor"] = c.forceFactor;
    values["test_time"] = c.testTime;
    values["start_force"] = c.startForce;
    values["speed_factor"] = c.speedFactor;
    return values;
}

py::dict OpenedMeasurement::pushes(
    std::optional<int> attempt, const analysis::PushDetectionSettings& settings)
{
    // `attempt` counts from 1 and is checked against the clamped count; 0, or 4 in a file holding
    // 3 attempts, raises IndexError before any analysis.
    if (attempt && (*attempt < 1 || *attempt > heldAttempts(workspace_->record)))
        throw py::index_error(path_ + " holds no attempt " + std::to_string(*attempt));
    std::vector<analysis::PushRowTexts> rows;
    {
        py::gil_scoped_release unlocked;
        // The lock is released before waiting on the mutex, so a second analysis of the same file
        // stalls no other Python thread.
        const std::lock_guard lock(analysing_);
        std::vector<analysis::AttemptPushes> found;
        if (attempt)
            found.push_back(analysis::analyseAttempt(*workspace_, *attempt - 1, settings));
        else
            found = analysis::analyseMeasurement(*workspace_, settings);
        const DotDecimals dot;
        // Rows are numbered from the asked attempt: with attempt 3, found[0] becomes attempt 3.
        // With every attempt, found[0] is attempt 1. Pushes count from 1.
        const int first = attempt.value_or(1);
        for (std::size_t a = 0; a < found.size(); ++a)
            for (std::size_t i = 0; i < found[a].pushes.size(); ++i)
                rows.push_back(analysis::pushRow(first + int(a), int(i + 1), found[a].pushes[i]));
    }
    // tableColumns creates Python objects, so it runs only after the guarded block has taken the
    // lock back.
    return tableColumns(analysis::kPushColumns, rows);
}

py::dict OpenedMeasurement::summary(const analysis::PushDetectionSettings& settings)
{
    std::vector<analysis::SummaryCells> rows;
    {
        py::gil_scoped_release unlocked;
        const std::lock_guard lock(analysing_);
        const DotDecimals dot;
        // The date is formatted inside the guarded block, where the dot-decimal locale is also in
        // force.
        const std::string date = results::testDateText(testDateTime(), "%Y-%m-%d %H:%M:%S");
        rows = analysis::summaryRows(
            *workspace_, path_, workspace_->subjectDetails.name, date, settings);
    }
    return tableColumns(analysis::summaryTitles(), rows);
}

} // namespace qv::python
