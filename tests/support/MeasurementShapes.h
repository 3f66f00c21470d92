#pragma once

// The measurements the tests and benchmarks share, each a shape of force
// over time built on SyntheticMeasurement.

#include "support/SyntheticMeasurement.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

// A half-sine rise of `height` N above the baseline from `onset` (ms, may
// lie before the attempt) for `length` ms.
struct HalfSine {
    double onset;
    double length;
    double height;

    double end() const { return onset + length; }
    double at(double t) const
    {
        return t < onset || t > end() ? 0.0
                                      : height * std::sin(std::numbers::pi * (t - onset) / length);
    }
    // The push's force above the baseline over time, in N s.
    double impulse() const { return height * 2.0 * length / std::numbers::pi / 1000.0; }
};

// An attempt on a plate converting 0.981 N per raw unit at 18 km/h: a flat
// baseline, pushes and ripples on top, uniform noise of +- `noise` raw units.
struct SyntheticAttempt {
    static constexpr float kForceFactor = 0.981f;
    static constexpr float kSpeedFactor = 6000.0f;
    static constexpr int32_t kSpeedRaw = 333;

    int32_t samples = 10000;
    double baseline = 700.0;
    double noise = 3.0;
    std::vector<HalfSine> pushes;
    std::vector<HalfSine> ripples;

    // A push every `cycle` ms from `firstOnset` while it starts inside the attempt.
    SyntheticAttempt& regular(double firstOnset, double cycle, double length, double height);

    // The raw samples, the noise drawn from `seed`.
    AttemptSamples raw(uint32_t seed) const;
};

// The attempts on that plate tested at `testDateTime`, attempt a's noise
// drawn from seed a + 1.
SyntheticMeasurement syntheticMeasurement(
    const std::vector<SyntheticAttempt>& attempts, int32_t testDateTime = 0);
// A workspace holding them, as a test had recorded them.
std::unique_ptr<qv::core::Workspace> syntheticWorkspace(
    const std::vector<SyntheticAttempt>& attempts);
// Them written as a measurement file and read back as the program reads it;
// null when the reader refused it.
std::unique_ptr<qv::core::Workspace> throughMeasurementFile(
    const std::vector<SyntheticAttempt>& attempts);

// What the window's tests open: "Family Given" tested at 1300000000 on a
// belt whose raw 120 is 3 km/h; no attempts yet.
SyntheticMeasurement labMeasurement();
// `attempts` attempts of `samples` samples: force 500 + 300 sin(i / (300 +
// 100 a)) raw, 3 km/h.
SyntheticMeasurement waveMeasurement(int attempts, int32_t samples);
// One attempt per entry of `firstPushes`: 300 N, and from that sample on a
// half sine of `peak` N above it, 250 ms long, every 600 ms (none when it
// lies past the end); 3 km/h.
SyntheticMeasurement pushMeasurement(
    const std::vector<int32_t>& firstPushes, int32_t samples, int32_t peak = 500);
// One attempt whose samples are `forces` (raw units of `forceFactor` N) at
// 18 km/h, so that each digital row at 1 ms holds a chosen force and power
// (5 W per N).
SyntheticMeasurement forceRows(const std::vector<int32_t>& forces, float forceFactor);
// `attempts` attempts of 6000 samples of strokes at 3 km/h whose force rises
// with `level` and with the attempt.
SyntheticMeasurement strokeMeasurement(int attempts, int level);
// `attempts` attempts whose whole channels follow a simple formula of
// (seed, slot, index), so two of them differ everywhere; attempt a counts
// `sampleCount` - a samples; calibration, body weight, date and subject
// from the seed.
SyntheticMeasurement formulaMeasurement(int attempts, int32_t sampleCount, int32_t seed);
// The largest measurement: ten attempts of 61000 samples of a skater at 80
// strokes a minute with noise; `seed` shifts the pushes and the noise.
SyntheticMeasurement fullMeasurement(uint32_t seed = 1);
