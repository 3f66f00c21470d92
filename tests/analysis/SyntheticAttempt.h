#pragma once

#include "core/CollectingReporter.h"
#include "core/TempDir.h"
#include "core/Workspace.h"
#include "results/MeasurementFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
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
    SyntheticAttempt& regular(double firstOnset, double cycle, double length, double height)
    {
        for (double t = firstOnset; t < samples; t += cycle)
            pushes.push_back({ t, length, height });
        return *this;
    }

    void fill(qv::core::MeasurementRecord& record, int32_t slot, uint32_t seed) const
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> uniform(-noise, noise);
        int32_t* force = record.samples.force(slot);
        int32_t* speed = record.samples.speed(slot);
        for (int32_t i = 0; i <= samples; ++i) {
            double f = baseline;
            for (const HalfSine& p : pushes)
                f += p.at(i);
            for (const HalfSine& r : ripples)
                f += r.at(i);
            force[i] = int32_t(std::lround(f / kForceFactor + uniform(random)));
            speed[i] = kSpeedRaw;
        }
        record.sampleCount[std::size_t(slot)] = samples;
    }
};

// A workspace holding the attempts, as a test had recorded them.
inline std::unique_ptr<qv::core::Workspace> syntheticWorkspace(
    const std::vector<SyntheticAttempt>& attempts)
{
    auto workspace = std::make_unique<qv::core::Workspace>();
    qv::core::MeasurementRecord& record = workspace->record;
    record.testCalibration
        = { 0.0f, SyntheticAttempt::kForceFactor, 10, 50, SyntheticAttempt::kSpeedFactor };
    for (std::size_t a = 0; a < attempts.size(); ++a)
        attempts[a].fill(record, int32_t(a), uint32_t(a + 1));
    record.attemptCount = int32_t(attempts.size());
    return workspace;
}

// The attempts written as a measurement file and read back as the program
// reads it.
inline std::unique_ptr<qv::core::Workspace> throughMeasurementFile(
    const std::vector<SyntheticAttempt>& attempts)
{
    const auto written = syntheticWorkspace(attempts);
    TempDir dir;
    const auto path = dir / "attempts.qvd";
    std::ofstream(path, std::ios::binary)
        << qv::results::encodeMeasurementFile(written->record, written->subjectDetails);
    auto read = std::make_unique<qv::core::Workspace>();
    CollectingReporter reporter;
    if (!qv::results::readMeasurementFile(path, *read, reporter))
        return nullptr;
    return read;
}
