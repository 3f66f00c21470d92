#pragma once

#include "FrameFixture.h"

#include <cmath>
#include <numbers>

// Writes a measurement of two attempts of 6000 samples: 300 N between
// pushes and a 500 N half sine of 250 ms every 600 ms, the second attempt's
// pushes 100 ms later; returns its path.
inline QString writePushMeasurement(FrameFixture& f, const QString& name)
{
    qv::core::Workspace source;
    auto& r = source.record;
    r.testCalibration.speedFactor = 360.0f;
    r.attemptCount = 2;
    r.testDateTime = 1300000000;
    source.subjectDetails.name = "Family Given";
    for (int a = 0; a < 2; ++a) {
        r.sampleCount[std::size_t(a)] = 6000;
        for (int32_t i = 0; i <= 6000; ++i) {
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
