/*
 * Turns a SyntheticMeasurement into a Workspace and saves it with the program's writer. fill
 * copies the data in, workspace() allocates and fills a new Workspace, and the write overloads
 * either pass reports on or drop them.
 */
#include "support/SyntheticMeasurement.h"

#include "results/MeasurementFile.h"

#include <algorithm>

std::vector<int32_t> channel(int32_t length, const std::function<int32_t(int32_t)>& value)
{
    // A negative length gives an empty vector, and the loop does not run.
    std::vector<int32_t> values(std::size_t(std::max(length, 0)));
    for (int32_t i = 0; i < length; ++i)
        values[std::size_t(i)] = value(i);
    return values;
}

void SyntheticMeasurement::fill(qv::core::Workspace& workspace) const
{
    auto& r = workspace.record;
    for (std::size_t a = 0; a < attempts.size(); ++a) {
        const AttemptSamples& attempt = attempts[a];
        // The attempt's samples must fit in the record's storage for attempt `a`; the copy does
        // not check the size.
        std::copy(attempt.force.begin(), attempt.force.end(), r.samples.force(int(a)));
        std::copy(attempt.speed.begin(), attempt.speed.end(), r.samples.speed(int(a)));
        // sampleCount is set independently of the vector sizes, so it can differ from them.
        r.sampleCount[a] = attempt.count;
    }
    r.attemptCount = int32_t(attempts.size());
    r.testDateTime = testDateTime;
    r.testCalibration = calibration;
    r.bodyWeight = bodyWeight;
    r.powerTest = powerTest ? 1 : 0;
    workspace.subjectDetails = subject;
}

std::unique_ptr<qv::core::Workspace> SyntheticMeasurement::workspace() const
{
    auto workspace = std::make_unique<qv::core::Workspace>();
    fill(*workspace);
    return workspace;
}

bool SyntheticMeasurement::write(
    const std::filesystem::path& path, qv::core::Reporter& reporter) const
{
    // The temporary workspace lives until the writer returns.
    return qv::results::writeMeasurementFile(path, *workspace(), reporter);
}

std::filesystem::path SyntheticMeasurement::write(const std::filesystem::path& path) const
{
    struct Dropped : qv::core::Reporter {
        void report(const std::string&) override { }
    } dropped;
    // On failure the caller gets an empty path.
    return write(path, dropped) ? path : std::filesystem::path();
}
