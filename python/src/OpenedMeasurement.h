#pragma once

#include "analysis/PushDetectionSettings.h"
#include "core/Workspace.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qv::python {

namespace py = pybind11;

// One measurement file read with the program's reader and kept, with each
// attempt's samples as NumPy arrays. The file is read, converted and
// analysed with the interpreter's lock released, so threads read files in
// parallel.
class OpenedMeasurement {
public:
    // Reads `path`; FileError with the companion's text when the reader
    // refuses it or its calibration cannot be right.
    OpenedMeasurement(std::string path, const std::string& codePage);

    const std::string& path() const { return path_; }
    // "force" or "power", by the file's type.
    std::string kind() const;
    int32_t testDateTime() const { return workspace_->record.testDateTime; }
    py::dict subject() const;
    py::dict calibration() const;
    float bodyWeight() const { return workspace_->record.bodyWeight; }
    // Per attempt a dict of force (N), speed (km/h), power (W) as float32
    // and raw_force, raw_speed as int32, read-only views of the stored
    // samples (the analysis reads them).
    const py::list& attempts() const { return attempts_; }

    // The columns of `pushes --format csv` for attempt `attempt` (from 1),
    // or for every attempt.
    py::dict pushes(std::optional<int> attempt, const analysis::PushDetectionSettings& settings);
    // The columns of `summary --format csv` for this file.
    py::dict summary(const analysis::PushDetectionSettings& settings);

private:
    void convertAttempts();

    std::string path_;
    std::shared_ptr<core::Workspace> workspace_; // shared with the raw arrays
    py::list attempts_;
    std::mutex analysing_; // the summary recomputes the record's results
};

} // namespace qv::python
