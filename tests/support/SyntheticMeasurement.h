#pragma once

// Measurements made up for the tests and the benchmarks: attempts of chosen
// force and speed samples with a calibration, a subject and a test time,
// filled into a workspace or saved by the program's own writer.

#include "core/CalibrationSet.h"
#include "core/Reporter.h"
#include "core/SubjectDetails.h"
#include "core/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One attempt in raw units from sample 0 on; `count` is the record's sample
// count of it (the file holds the pairs up to it).
struct AttemptSamples {
    int32_t count = 0;
    std::vector<int32_t> force;
    std::vector<int32_t> speed;
};

// `length` values of `value(i)` for i from 0.
std::vector<int32_t> channel(int32_t length, const std::function<int32_t(int32_t)>& value);

struct SyntheticMeasurement {
    qv::core::CalibrationSet calibration;
    qv::core::SubjectDetails subject;
    int32_t testDateTime = 0;
    float bodyWeight = 0.0f;
    bool powerTest = false;
    std::vector<AttemptSamples> attempts;

    // Writes the attempts' samples, counts and the rest into `workspace`;
    // the storage past them keeps what it held.
    void fill(qv::core::Workspace& workspace) const;
    std::unique_ptr<qv::core::Workspace> workspace() const;

    // Saves it through the program's writer.
    bool write(const std::filesystem::path& path, qv::core::Reporter& reporter) const;
    // The same with the reports dropped; the path, empty when it failed.
    std::filesystem::path write(const std::filesystem::path& path) const;
};
