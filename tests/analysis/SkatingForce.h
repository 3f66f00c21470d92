#pragma once

#include "core/Workspace.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

// A skater on a skating treadmill's force plate, 1000 samples a second,
// with the truth of every push: alternate legs pushing at a stroke rate,
// one- or two-humped pushes on top of the body weight, and what a real
// plate adds (drift, leaning, mains hum, spikes, noise).
struct SkatingForce {
    static constexpr double kForceFactor = 0.981; // N per raw unit
    static constexpr double kGravity = 9.81;
    static constexpr int32_t kSpeedRaw = 333; // 18 km/h with a speed factor of 6000

    int32_t samples = 20000;
    double bodyKg = 75.0;
    double strokesPerMinute = 80.0; // 0: the skater stands still
    double pushMs = 400.0;
    double peakShare = 0.8; // net peak in body weights
    bool twoHumps = false;
    double firstOnset = 300.0; // ms; below 0 the attempt starts inside a push
    double leftStronger = 0.0; // share the left leg pushes harder
    bool firstLeft = true;
    int32_t missedStroke = -1; // the stroke the skater leaves out
    double driftN = 0.0; // the plate's zero moves by this over the attempt
    double leanN = 0.0; // the skater leans this far, to and fro every 5 s
    double humN = 0.0; // mains hum amplitude
    double mainsHz = 50.0;
    bool spikes = false; // a one-sample spike every 1.3 s
    double noiseRaw = 3.0; // uniform noise, +- raw units
    uint32_t seed = 1;

    struct Truth {
        int32_t stroke; // counted from 0, a missed one included
        double onset; // ms
        double end;
        double netPeak; // N
        double impulse; // N s
        bool left;
        double height; // of the shape
    };

    double cycle() const { return 60000.0 / strokesPerMinute; }
    bool leftAt(int32_t stroke) const { return (stroke % 2 == 0) == firstLeft; }

    // The push's force above the plate at `t` ms after its onset.
    double shape(double t, double height) const
    {
        if (t < 0.0 || t > pushMs)
            return 0.0;
        const double x = t / pushMs;
        if (!twoHumps)
            return height * std::sin(std::numbers::pi * x);
        // A first hump as the blade bites, a second as the leg extends.
        auto hump
            = [](double y) { return y <= 0.0 || y >= 1.0 ? 0.0 : std::sin(std::numbers::pi * y); };
        return height * (hump(x / 0.6) + 0.92 * hump((x - 0.4) / 0.6)) / 1.08;
    }

    // The pushes, jittered a little in time and height as a skater's are.
    std::vector<Truth> pushes() const
    {
        std::vector<Truth> truth;
        if (strokesPerMinute <= 0.0)
            return truth;
        std::mt19937 random(seed * 7919u);
        std::uniform_real_distribution<double> jitter(-1.0, 1.0);
        // No push begins in the attempt's last 30 ms: what little of it
        // the attempt holds could as well be seen as not.
        double onset = firstOnset;
        for (int32_t stroke = 0; onset < samples - 30; ++stroke) {
            const double height = bodyKg * kGravity * peakShare * (1.0 + 0.03 * jitter(random))
                * (leftAt(stroke) ? 1.0 + leftStronger : 1.0);
            if (stroke != missedStroke) {
                Truth t { stroke, onset, onset + pushMs, 0.0, 0.0, leftAt(stroke), height };
                for (double ms = std::ceil(onset); ms <= t.end; ms += 1.0) {
                    const double f = shape(ms - onset, height);
                    t.netPeak = std::max(t.netPeak, f);
                    t.impulse += f / 1000.0;
                }
                truth.push_back(t);
            }
            onset += cycle() * (1.0 + 0.02 * jitter(random));
        }
        return truth;
    }

    // The plate without pushes at sample `i`, in N.
    double plate(int32_t i) const
    {
        const double t = i / 1000.0;
        return bodyKg * kGravity + driftN * (double(i) / samples - 0.5)
            + leanN * std::sin(2.0 * std::numbers::pi * t / 5.0)
            + humN * std::sin(2.0 * std::numbers::pi * mainsHz * t + 0.7);
    }

    // The attempt in slot `slot` of the record, as the unit stores it.
    void fill(qv::core::MeasurementRecord& record, int32_t slot) const
    {
        std::vector<double> force(std::size_t(samples), 0.0);
        for (const Truth& t : pushes())
            for (int32_t i = std::max(0, int32_t(std::ceil(t.onset)));
                 i < samples && i <= int32_t(t.end); ++i)
                force[std::size_t(i)] += shape(i - t.onset, t.height);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> noise(-noiseRaw, noiseRaw);
        std::uniform_int_distribution<int32_t> spikeSize(150, 400);
        int32_t* raw = record.samples.force(slot);
        int32_t* speed = record.samples.speed(slot);
        for (int32_t i = 0; i < samples; ++i) {
            double f = plate(i) + force[std::size_t(i)];
            if (spikes && i % 1300 == 650)
                f += (i % 2600 == 650 ? 1.0 : -0.6) * spikeSize(random);
            raw[i] = int32_t(std::lround(f / kForceFactor + noise(random)));
            speed[i] = kSpeedRaw;
        }
        record.sampleCount[std::size_t(slot)] = samples;
    }
};

// A workspace holding one attempt of the skater, with the body weight.
inline std::unique_ptr<qv::core::Workspace> skatingWorkspace(const SkatingForce& skater)
{
    auto workspace = std::make_unique<qv::core::Workspace>();
    qv::core::MeasurementRecord& record = workspace->record;
    record.testCalibration = { 0.0f, float(SkatingForce::kForceFactor), 60, 50, 6000.0f };
    record.bodyWeight = float(skater.bodyKg);
    skater.fill(record, 0);
    record.attemptCount = 1;
    return workspace;
}
