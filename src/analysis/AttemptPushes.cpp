#include "AttemptPushes.h"

#include "PushDetector.h"
#include "SampleSums.h"

#include "core/CalibrationCheck.h"
#include "results/SignalConversion.h"

#include <algorithm>
#include <memory>

namespace qv::analysis {

using core::Quantity;

namespace {

// Any int32 count times less than this stays a finite float.
constexpr double kLargestForceFactor = 1.0e29;
constexpr double kGravity = 9.81;
// The heaviest weight Subject Info takes, in kg.
constexpr int32_t kLargestSubjectWeight = 200;

// The belt's speed over `out.size()` samples from `first`, as
// convertSamples gives it; converted again only where the unit's count
// changes, which on a steady belt is seldom (a division per sample took a
// twentieth of analysis_bench).
void beltSpeed(
    const core::MeasurementRecord& record, int32_t attempt, int32_t first, std::span<float> out)
{
    const int32_t* raw = record.samples.speed(attempt) + first;
    float speed = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == 0 || raw[i] != raw[i - 1])
            speed = results::convertSample(record, first + int32_t(i), Quantity::Speed, attempt);
        out[i] = speed;
    }
}

} // namespace

bool canFindPushes(const core::MeasurementRecord& record)
{
    // A damaged calibration gives no pushes, as it gives the reports no
    // rows; a force factor that passes as right can still be so large that
    // a raw count turns into an infinite force.
    return core::calibrationFault(record.testCalibration).empty()
        && record.testCalibration.forceFactor < kLargestForceFactor;
}

std::vector<PushBelt> pushBelts(const core::MeasurementRecord& record, int32_t attempt,
    std::span<const PushSpan> spans, std::span<const float> filtered)
{
    std::vector<PushBelt> belt;
    belt.reserve(spans.size());
    std::vector<float> samples;
    for (const PushSpan& s : spans) {
        samples.resize(std::size_t(std::max(s.end - s.onset, 1)));
        PushBelt b;
        results::convertSamples(record, attempt, Quantity::Power, s.onset, samples);
        b.meanPower = sumOf(samples) / double(samples.size());
        beltSpeed(record, attempt, s.onset, samples);
        b.work = pushWork(s, filtered, samples);
        belt.push_back(b);
    }
    return belt;
}

double bodyWeightN(const core::Workspace& measurement)
{
    const float weighed = measurement.record.bodyWeight;
    if (weighed > 0.0f && weighed < 1000.0f)
        return double(weighed) * kGravity;
    const int32_t kg = measurement.subjectDetails.weight;
    return kg > 0 && kg <= kLargestSubjectWeight ? double(kg) * kGravity : 0.0;
}

AttemptPushes analyseAttempt(
    const core::Workspace& measurement, int32_t attempt, const PushDetectionSettings& settings)
{
    const core::MeasurementRecord& record = measurement.record;
    AttemptPushes result;
    if (attempt < 0 || attempt >= core::kMaxAttempts)
        return result;
    const int32_t n = std::min(
        record.sampleCount[std::size_t(attempt)], int32_t(core::SampleStore::kChannelLength));
    // A damaged calibration gives no pushes, as it gives the reports no
    // rows; a force factor that passes as right can still be so large that
    // a raw count turns into an infinite force.
    if (n <= 0 || !canFindPushes(record))
        return result;

    // Left uninitialised: every element is written by the conversion.
    const std::unique_ptr<float[]> buffer(new float[std::size_t(n)]);
    const std::span<float> force(buffer.get(), std::size_t(n));
    results::convertSamples(record, attempt, Quantity::Force, 0, force);
    const double weight = bodyWeightN(measurement);
    PushDetector detector(settings, record.testCalibration.forceFactor, weight);
    detector.add(force);
    detector.finish();
    const std::vector<PushSpan>& spans = detector.pushes();
    const std::span<const float> filtered = detector.filtered();
    result.baseline = detector.baseline();

    const std::vector<PushBelt> belt = pushBelts(record, attempt, spans, filtered);
    result.pushes = measurePushes(spans, filtered, belt, weight);
    result.figures = summarisePushes(result.pushes);
    return result;
}

std::vector<AttemptPushes> analyseMeasurement(
    const core::Workspace& measurement, const PushDetectionSettings& settings)
{
    std::vector<AttemptPushes> attempts;
    const int32_t count = std::clamp(measurement.record.attemptCount.load(), 0, core::kMaxAttempts);
    for (int32_t a = 0; a < count; ++a)
        attempts.push_back(analyseAttempt(measurement, a, settings));
    return attempts;
}

} // namespace qv::analysis
