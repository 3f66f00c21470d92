/*
 * Encodes the record and subject into one byte string whose size is computed exactly before any
 * byte is written. The string is then saved by replacing the target, or by creating a file only
 * under a free name. Both paths share one helper that reports a failure and sets dataSaved only
 * when the write succeeded. Fields go out in the order the reader parses them.
 */
#include "CountedString.h"
#include "MeasurementFile.h"
#include "Messages.h"

#include "common/SafeWrite.h"
#include "core/ByteOrder.h"

#include <algorithm>
#include <cerrno>

namespace qv::results {

using core::SampleStore;

namespace {

// Counts as they go into the file. A record never holds more, and a count
// below 0 (a test prepared but not started) or a sample count below -1
// means no attempt or no sample, so every written file reads back.
int32_t writtenAttemptCount(int32_t attemptCount)
{
    // A negative count becomes 0 and a count above kMaxAttempts becomes kMaxAttempts.
    return std::clamp<int32_t>(attemptCount, 0, core::kMaxAttempts);
}

int32_t writtenSampleCount(int32_t n)
{
    // Keeps n+1 pairs within a channel; n = -5 becomes -1, which writes no pairs.
    return std::clamp<int32_t>(n, -1, SampleStore::kChannelLength - 1);
}

} // namespace

std::string encodeMeasurementFile(
    const core::MeasurementRecord& record, const core::SubjectDetails& subject)
{
    // Loads the shared count once, so the size and the written attempts use the same value even if
    // the record changes meanwhile.
    return encodeMeasurementFile(record, subject, record.attemptCount.load());
}

std::string encodeMeasurementFile(const core::MeasurementRecord& record,
    const core::SubjectDetails& subject, int32_t attemptCount)
{
    const int32_t attempts = writtenAttemptCount(attemptCount);
    const std::string_view texts[]
        = { kFormatTag, subject.name, subject.comment1, subject.comment2, subject.comment3 };

    // The size must match every put below, since the writes do no bounds checks. It covers 12
    // bytes for sex, height and weight, then 4 for body weight, 20 for the five calibration
    // fields, 4 for the attempt count and 4 for the time stamp.
    std::size_t size
        = 3 * 4 + 4 + 20 + 4 + 4; // sex..weight, body weight, calibration, counts, time
    for (const std::string_view text : texts)
        size += countedStringPrefixSize(text.size()) + text.size();
    for (int32_t a = 0; a < attempts; ++a)
        size += 4 + 8 * std::size_t(writtenSampleCount(record.sampleCount[a]) + 1);

    std::string bytes(size, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    auto putInt = [&p](int32_t v) { core::putInt32(p, v), p += 4; };
    auto putFloat = [&p](float v) { core::putFloat32(p, v), p += 4; };

    p = putCountedString(p, kFormatTag);
    p = putCountedString(p, subject.name);
    putInt(subject.sex);
    putInt(subject.height);
    putInt(subject.weight);
    p = putCountedString(p, subject.comment1);
    p = putCountedString(p, subject.comment2);
    p = putCountedString(p, subject.comment3);
    putFloat(record.bodyWeight);
    const core::CalibrationSet& c = record.testCalibration;
    putFloat(c.forceOffset);
    putFloat(c.forceFactor);
    putInt(c.testTime);
    putInt(c.startForce);
    putFloat(c.speedFactor);
    putInt(attempts);
    for (int32_t a = 0; a < attempts; ++a) {
        // Clamps again with the same function, so the pairs written equal those sized.
        const int32_t n = writtenSampleCount(record.sampleCount[a]);
        putInt(n);
        const int32_t* force = record.samples.force(a);
        const int32_t* speed = record.samples.speed(a);
        // Writes n+1 pairs, force then speed, each little-endian.
        for (int32_t j = 0; j <= n; ++j) {
            core::putInt32(p, force[j]);
            core::putInt32(p + 4, speed[j]);
            p += 8;
        }
    }
    // The time stamp comes last; the reader refuses any byte after it.
    putInt(record.testDateTime);
    return bytes;
}

namespace {

// The outcome of a write as the save reports it; true when written.
bool reported(const common::WriteOutcome& outcome, const std::filesystem::path& path,
    core::Workspace& workspace, core::Reporter& reporter)
{
    switch (outcome.stage) {
    case common::WriteOutcome::Written:
        workspace.record.dataSaved = 1;
        return true;
    case common::WriteOutcome::NotCreated:
        reporter.report(std::string(kFileSaveError));
        return false;
    case common::WriteOutcome::WriteFailed:
        reporter.report(fileErrorMessage(outcome.error, path.string()));
        return false;
    }
    return false;
}

} // namespace

bool writeMeasurementFile(
    const std::filesystem::path& path, core::Workspace& workspace, core::Reporter& reporter)
{
    const std::string bytes = encodeMeasurementFile(workspace.record, workspace.subjectDetails);
    return reported(common::replaceFile(path, bytes), path, workspace, reporter);
}

NewFileSave writeNewMeasurementFile(
    const std::filesystem::path& path, core::Workspace& workspace, core::Reporter& reporter)
{
    const std::string bytes = encodeMeasurementFile(workspace.record, workspace.subjectDetails);
    const common::WriteOutcome outcome = common::createFile(path, bytes);
    // EEXIST means another file already holds the name. It is returned without a report, and
    // dataSaved is left unchanged.
    if (outcome.stage == common::WriteOutcome::NotCreated && outcome.error == EEXIST)
        return NewFileSave::NameTaken;
    return reported(outcome, path, workspace, reporter) ? NewFileSave::Saved : NewFileSave::Failed;
}

std::filesystem::path nextFreeName(const std::filesystem::path& taken)
{
    const std::string stem = taken.stem().string();
    const std::string extension = taken.extension().string();
    std::filesystem::path candidate;
    std::error_code error;
    // Numbering starts at 2: with "Test.qvd" taken and "Test (2).qvd" present, the result is "Test
    // (3).qvd". symlink_status counts a dangling link as taken, while a candidate whose status
    // cannot be read is returned.
    for (int n = 2;; ++n) {
        candidate = taken.parent_path() / (stem + " (" + std::to_string(n) + ")" + extension);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
}

} // namespace qv::results
