/*
 * Turns raw force and speed channel values into force, speed and power with the record's test
 * calibration, and builds attempt summaries and interval means from them. Every routine goes
 * through the one private convert, so a sample has the same value whichever routine reads it.
 * computeAttemptResults writes into the record, and the others only read it. computeIntervalMeans
 * returns nothing when core::calibrationFault reports a fault.
 */
#include "SignalConversion.h"

#include "core/CalibrationCheck.h"

#include <algorithm>
#include <cmath>

namespace qv::results {

using core::MeasurementRecord;
using core::Quantity;
using core::SampleStore;

namespace {

// The arithmetic of one sample, shared by the public routine and the loops
// below (which have already located the attempt's channels).
float convert(int32_t force, int32_t speed, Quantity quantity, const core::CalibrationSet& c)
{
    switch (quantity) {
    case Quantity::Force:
        return static_cast<float>(double(force) * double(c.forceFactor));
    case Quantity::Speed:
        // A speed channel of 0 would divide by zero; 0 km/h is what the
        // displays can show for it.
        if (speed == 0)
            return 0.0f;
        // Speed is the factor divided by the channel value, rounded half up to whole km/h: a
        // factor of 90 over a channel of 20 gives 4.5 + 0.5, floored to 5.
        return std::floor(static_cast<float>(double(c.speedFactor) / double(speed) + 0.5));
    case Quantity::Power:
        if (speed == 0)
            return 0.0f;
        // Power uses the unrounded speed, so it is not the product of the Force and Speed results:
        // 100 N at an exact 4.5 km/h gives 450 x 0.277777, about 125 W, where the rounded 5 km/h
        // would give about 139 W.
        return static_cast<float>(double(force) * double(c.forceFactor) * double(c.speedFactor)
            / double(speed) * double(kPowerConstant));
    }
    return 0.0f;
}

} // namespace

float convertSample(
    const MeasurementRecord& record, int32_t sampleIndex, Quantity quantity, int32_t attempt)
{
    return convert(record.samples.force(attempt)[sampleIndex],
        record.samples.speed(attempt)[sampleIndex], quantity, record.testCalibration);
}

void convertSamples(const MeasurementRecord& record, int32_t attempt, Quantity quantity,
    int32_t first, std::span<float> out)
{
    const int32_t* force = record.samples.force(attempt) + first;
    const int32_t* speed = record.samples.speed(attempt) + first;
    // A copy: `out` cannot alias it, so the factors stay in registers.
    const core::CalibrationSet c = record.testCalibration;
    // The quantity chosen once, so each loop is one straight computation.
    switch (quantity) {
    case Quantity::Force:
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = convert(force[i], speed[i], Quantity::Force, c);
        return;
    case Quantity::Speed:
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = convert(force[i], speed[i], Quantity::Speed, c);
        return;
    case Quantity::Power:
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = convert(force[i], speed[i], Quantity::Power, c);
        return;
    }
    // Reached only for a Quantity outside the three cases; the output is zeroed, as convert gives
    // 0 for it.
    std::fill(out.begin(), out.end(), 0.0f);
}

void computeAttemptResults(MeasurementRecord& record)
{
    // attemptCount is read once and clamped to kMaxAttempts, so a larger stored count cannot index
    // past attemptResults.
    const int32_t count = std::min<int32_t>(record.attemptCount.load(), core::kMaxAttempts);
    const core::CalibrationSet& c = record.testCalibration;
    for (int32_t a = 0; a < count; ++a) {
        const int32_t n = std::min<int32_t>(record.sampleCount[a], SampleStore::kChannelLength);
        if (n <= 0) {
            record.attemptResults[a] = { 0.0f, 0.0f, 0.0f };
            continue;
        }
        const int32_t* force = record.samples.force(a);
        const int32_t* speed = record.samples.speed(a);
        float forceSum = 0.0f;
        float powerSum = 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            forceSum += convert(force[i], speed[i], Quantity::Force, c);
            powerSum += convert(force[i], speed[i], Quantity::Power, c);
        }
        const float samples = static_cast<float>(n);
        // Force and power are means over the n samples, while speed is the single value at sample
        // index 5, not a mean.
        record.attemptResults[a] = { forceSum / samples,
            convert(force[5], speed[5], Quantity::Speed, c), powerSum / samples };
    }
}

std::vector<IntervalRow> computeIntervalMeans(
    const MeasurementRecord& record, int32_t attempt, int32_t intervalLength)
{
    std::vector<IntervalRow> rows;
    if (attempt < 0 || attempt >= core::kMaxAttempts)
        return rows;
    const int32_t n = std::min<int32_t>(record.sampleCount[attempt], SampleStore::kChannelLength);
    if (n <= 0 || !core::calibrationFault(record.testCalibration).empty())
        return rows;
    // A length below 1 becomes 1 so the loop always advances; the reserve is ceil(n / length): n
    // 10 with length 4 gives 9 / 4 + 1 = 3 rows.
    const int32_t length = std::max<int32_t>(intervalLength, 1);
    rows.reserve(static_cast<std::size_t>((n - 1) / length + 1));

    const core::CalibrationSet& c = record.testCalibration;
    const int32_t* force = record.samples.force(attempt);
    const int32_t* speed = record.samples.speed(attempt);
    for (int32_t s = 0; s < n;) {
        // Each run takes length samples, or what is left before n: with n 10 and length 4 the runs
        // are 0..3, 4..7 and 8..9, shown as 1-4, 5-8 and 9-10.
        const int32_t e = n - s > length ? s + length : n;
        float forceSum = 0.0f;
        float speedSum = 0.0f;
        float powerSum = 0.0f;
        for (int32_t i = s; i < e; ++i) {
            forceSum += convert(force[i], speed[i], Quantity::Force, c);
            speedSum += convert(force[i], speed[i], Quantity::Speed, c);
            powerSum += convert(force[i], speed[i], Quantity::Power, c);
        }
        const float m = static_cast<float>(e - s);
        rows.push_back({ s + 1, e, forceSum / m, speedSum / m, powerSum / m });
        s = e;
    }
    return rows;
}

} // namespace qv::results
