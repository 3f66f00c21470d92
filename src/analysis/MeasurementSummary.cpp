/*
 * Recomputes a measurement's attempt results, finds its pushes and pairs each attempt's result
 * with its push figures under the measurement's date.
 */
#include "MeasurementSummary.h"

#include "AttemptPushes.h"

#include "results/SignalConversion.h"

namespace qv::analysis {

MeasurementSummary summariseMeasurement(
    core::Workspace& measurement, const PushDetectionSettings& settings)
{
    core::MeasurementRecord& record = measurement.record;
    // This comes first so attemptResults holds fresh values before they are copied below.
    results::computeAttemptResults(record);
    const std::vector<AttemptPushes> pushes = analyseMeasurement(measurement, settings);
    MeasurementSummary summary;
    summary.testDateTime = record.testDateTime;
    summary.attempts.reserve(pushes.size());
    for (std::size_t a = 0; a < pushes.size(); ++a)
        summary.attempts.push_back({ record.attemptResults[a], pushes[a].figures });
    return summary;
}

} // namespace qv::analysis
