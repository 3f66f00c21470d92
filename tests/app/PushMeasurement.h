#pragma once

#include "FrameFixture.h"

#include <cmath>
#include <numbers>
#include <vector>

// Writes a measurement of two attempts of `samples` samples: 300 N between
// pushes and a 500 N half sine of 250 ms every 600 ms, the second attempt's
// pushes 100 ms later; returns its path.
inline QString writePushMeasurement(FrameFixture& f, const QString& name, int32_t samples = 6000)
{
    qv::core::Workspace source;
    auto& r = source.record;
    r.testCalibration.speedFactor = 360.0f;
    r.attemptCount = 2;
    r.testDateTime = 1300000000;
    source.subjectDetails.name = "Family Given";
    for (int a = 0; a < 2; ++a) {
        r.sampleCount[std::size_t(a)] = samples;
        for (int32_t i = 0; i <= samples; ++i) {
            const int32_t phase = (i + 100 * a) % 600;
            r.samples.force(a)[i] = phase >= 250
                ? 300
                : 300 + int32_t(500 * std::sin(std::numbers::pi * phase / 250.0));
            r.samples.speed(a)[i] = 120;
        }
    }
    const QString path = f.dir.filePath(name);
    qv::results::writeMeasurementFile(path.toStdString(), source, f.prompts);
    return path;
}

// Writes a measurement to `path` with one attempt of `samples` samples per
// entry of `firstPushes`: 300 N, and from that sample on a half sine of
// `peak` N above it, 250 ms long, every 600 ms (none when it lies past the
// end); 3 km/h throughout.
inline void writePushAttempts(const QString& path, const std::vector<int32_t>& firstPushes,
    int32_t samples, qv::core::Reporter& reporter, int32_t peak = 500)
{
    qv::core::Workspace source;
    auto& r = source.record;
    r.testCalibration.speedFactor = 360.0f;
    r.attemptCount = int32_t(firstPushes.size());
    r.testDateTime = 1300000000;
    source.subjectDetails.name = "Family Given";
    for (std::size_t a = 0; a < firstPushes.size(); ++a) {
        r.sampleCount[a] = samples;
        for (int32_t i = 0; i <= samples; ++i) {
            const int32_t phase = (i - firstPushes[a]) % 600;
            const bool pushing = i >= firstPushes[a] && phase < 250;
            r.samples.force(int(a))[i]
                = pushing ? 300 + int32_t(peak * std::sin(std::numbers::pi * phase / 250.0)) : 300;
            r.samples.speed(int(a))[i] = 120;
        }
    }
    qv::results::writeMeasurementFile(path.toStdString(), source, reporter);
}
