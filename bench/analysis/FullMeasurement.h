#pragma once

#include "core/Workspace.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

// The largest measurement: ten attempts of 61000 samples of a skater at 80
// strokes a minute with noise; `seed` shifts the pushes and the noise.
inline std::unique_ptr<qv::core::Workspace> fullMeasurement(uint32_t seed = 1)
{
    auto ws = std::make_unique<qv::core::Workspace>();
    auto& r = ws->record;
    r.testCalibration = { 148.0f, 0.981f, 60, 50, 6000.0f };
    r.attemptCount = qv::core::kMaxAttempts;
    uint32_t noise = seed;
    for (int a = 0; a < qv::core::kMaxAttempts; ++a) {
        r.sampleCount[std::size_t(a)] = qv::core::SampleStore::kChannelLength;
        int32_t* force = r.samples.force(a);
        int32_t* speed = r.samples.speed(a);
        for (int32_t i = 0; i < qv::core::SampleStore::kChannelLength; ++i) {
            const double phase = std::fmod((i + 97 * a + 31 * int32_t(seed - 1)) / 750.0, 1.0);
            const double push
                = phase < 0.6 ? 600.0 * std::sin(std::numbers::pi * phase / 0.6) : 0.0;
            noise = noise * 1664525u + 1013904223u;
            force[i] = int32_t(std::lround((700.0 + push) / 0.981)) + int32_t(noise >> 30) - 2;
            speed[i] = 333;
        }
    }
    return ws;
}
