/*
 * Supports crash recovery. It counts the attempts a record holds and writes them in the
 * measurement file format through a file replacement. It also builds the question shown when such
 * a file is found.
 */
#include "RecoveryFile.h"

#include "MeasurementFile.h"
#include "TestDateText.h"

#include "common/SafeWrite.h"

#include <algorithm>

namespace qv::results {

int32_t attemptsHeld(const core::MeasurementRecord& record)
{
    const int32_t slot = record.attemptCount.load(std::memory_order_acquire);
    // Out of range: a negative slot counts as none, and kMaxAttempts or more counts as itself,
    // since sampleCount cannot be read there.
    if (slot < 0 || slot >= core::kMaxAttempts)
        return std::max(slot, 0);
    // For example, slot 2 with samples in sampleCount[2] gives 3: two finished attempts plus the
    // one being recorded.
    return slot + (record.sampleCount[std::size_t(slot)] > 0 ? 1 : 0);
}

bool writeRecoveryFile(
    const std::filesystem::path& path, const core::Workspace& workspace, int32_t attempts)
{
    const std::string bytes
        = encodeMeasurementFile(workspace.record, workspace.subjectDetails, attempts);
    // Only whether the replacement was written is kept; any error detail is dropped.
    return common::replaceFile(path, bytes).written();
}

std::string recoveryQuestion(const core::Workspace& restored)
{
    const int32_t t = restored.record.testDateTime;
    const std::string& name = restored.subjectDetails.name;
    // A negative count shows as 0 attempts; exactly one takes the singular word.
    const int32_t attempts = std::max(restored.record.attemptCount.load(), 0);
    return "The measurement of " + testDateText(t, "%d.%m.%Y") + " " + testDateText(t, "%H:%M:%S")
        + ", " + (name.empty() ? std::string("no subject") : name) + ", " + std::to_string(attempts)
        + (attempts == 1 ? " attempt" : " attempts")
        + ", was not saved when the program last ended. Restore it?";
}

} // namespace qv::results
