/*
 * Test helpers that fill a Workspace with a measurement built from a formula and then capture its
 * state. fillMeasurement writes the record and the subject details directly, with values that
 * depend on the seed and on the attempt slot. Fingerprint copies every field a measurement file
 * can change and hashes the whole sample store. Comparing fingerprints taken before and after a
 * refused load therefore shows whether anything changed.
 */
#pragma once

#include "core/Workspace.h"

#include <cstdint>
#include <memory>

// A record worth saving: `attempts` attempts whose samples follow a simple
// formula of (seed, slot, index), so two fills differ everywhere.
inline void fillMeasurement(
    qv::core::Workspace& ws, int attempts, int32_t sampleCount, int32_t seed)
{
    auto& r = ws.record;
    for (int a = 0; a < attempts; ++a) {
        // Attempt a counts sampleCount - a samples, so attempts within one fill differ in length.
        r.sampleCount[a] = sampleCount - a;
        for (int32_t i = 0; i < qv::core::SampleStore::kChannelLength; ++i) {
            // For a non-negative seed, force stays in -148..3947 and speed below in 200..3199.
            r.samples.force(a)[i] = (seed * 7 + a * 131 + i * 17) % 4096 - 148;
            r.samples.speed(a)[i] = 200 + (seed * 3 + a * 29 + i * 13) % 3000;
        }
    }
    r.attemptCount = attempts;
    r.testDateTime = 1299506709 + seed;
    r.testCalibration = { 150.0f + float(seed), 2.5f, 10, 50, 360.0f };
    r.bodyWeight = 70.5f + float(seed);
    ws.subjectDetails
        = { "Subject " + std::to_string(seed), 1, 33, 180 + seed, 75, "first", "", "third" };
}

// Everything a measurement file can change, to see that a refused file
// changed nothing.
struct Fingerprint {
    qv::core::SubjectDetails subject;
    qv::core::CalibrationSet calibration;
    std::array<int32_t, qv::core::kMaxAttempts> sampleCount;
    // attemptCount is read with load() in the constructor, so the copy holds a plain value.
    int32_t attemptCount, testDateTime, powerTest, resultsReady, dataSaved, repetitionCount;
    float bodyWeight;
    uint64_t samplesHash;

    explicit Fingerprint(const qv::core::Workspace& ws)
        : subject(ws.subjectDetails)
        , calibration(ws.record.testCalibration)
        , sampleCount(ws.record.sampleCount)
        , attemptCount(ws.record.attemptCount.load())
        , testDateTime(ws.record.testDateTime)
        , powerTest(ws.record.powerTest)
        , resultsReady(ws.record.resultsReady)
        , dataSaved(ws.record.dataSaved)
        , repetitionCount(ws.record.repetitionCount)
        , bodyWeight(ws.record.bodyWeight)
        , samplesHash(14695981039346656037ull)
    {
        const int32_t* p = ws.record.samples.data();
        // The hash covers every channel of every slot, not just the counted samples. Each value is
        // xored in and then multiplied, and it is cast to uint32_t so negative samples mix in as
        // their bit patterns.
        for (std::size_t i = 0; i < qv::core::SampleStore::kTotalLength; ++i)
            samplesHash = (samplesHash ^ static_cast<uint32_t>(p[i])) * 1099511628211ull;
    }
    // The defaulted comparison checks every member, including the hash.
    bool operator==(const Fingerprint&) const = default;
};
