/*
 * Snapshot of the workspace values a measurement read may write; the defaulted == compares every
 * member, showing whether a refused file left the workspace unchanged.
 */
#pragma once

#include "core/Workspace.h"

#include <array>
#include <cstdint>

// Everything a measurement file can change, to see that a refused file
// changed nothing.
struct Fingerprint {
    qv::core::SubjectDetails subject;
    qv::core::CalibrationSet calibration;
    // The whole count array is copied, including slots past the attempt count.
    std::array<int32_t, qv::core::kMaxAttempts> sampleCount;
    int32_t attemptCount, testDateTime, powerTest, resultsReady, dataSaved, repetitionCount;
    float bodyWeight;
    // Every sample slot, not only the counted pairs, is folded into this one 64-bit value instead
    // of being copied.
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
        // Each slot is xored in as an unsigned 32-bit value, then the hash is multiplied, so both
        // the order and the bits of every slot up to kTotalLength affect the result.
        for (std::size_t i = 0; i < qv::core::SampleStore::kTotalLength; ++i)
            samplesHash = (samplesHash ^ static_cast<uint32_t>(p[i])) * 1099511628211ull;
    }
    bool operator==(const Fingerprint&) const = default;
};
