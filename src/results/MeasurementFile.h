#pragma once

#include "core/MeasurementRecord.h"
#include "core/Reporter.h"
#include "core/SubjectDetails.h"
#include "core/Workspace.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace qv::results {

inline constexpr std::string_view kFormatTag = "Quorvalenta";

// Code page of names in files from older installations: a counted string
// that is not valid UTF-8 is decoded from it.
inline constexpr std::string_view kDefaultLegacyCodePage = "windows-1250";

// The bytes of a measurement file for the record and subject (fields 1 to 13).
std::string encodeMeasurementFile(
    const core::MeasurementRecord& record, const core::SubjectDetails& subject);
// The same with the record's first `attemptCount` attempts.
std::string encodeMeasurementFile(const core::MeasurementRecord& record,
    const core::SubjectDetails& subject, int32_t attemptCount);

// Saves the workspace's measurement to `path` through a temporary file in the
// same folder renamed over the target, so a failed save never destroys an
// older file. On success sets `dataSaved`; on failure reports "File Save
// Error" (the file cannot be created) or the write error with the path, and
// changes nothing.
bool writeMeasurementFile(
    const std::filesystem::path& path, core::Workspace& workspace, core::Reporter& reporter);

// How a save under a new name went.
enum class NewFileSave { Saved, NameTaken, Failed };

// Saves as writeMeasurementFile does, but only under a name nothing holds:
// a file that another station saved under that name meanwhile is left
// alone (NameTaken, nothing reported), so no one's measurement is lost.
NewFileSave writeNewMeasurementFile(
    const std::filesystem::path& path, core::Workspace& workspace, core::Reporter& reporter);

// The name to propose after `taken`: "Test (2).qvd", "Test (3).qvd", ...,
// the first that no file in its folder holds.
std::filesystem::path nextFreeName(const std::filesystem::path& taken);

namespace detail {
class MeasurementInput;
}

// Reads measurement files into a workspace. The file is parsed into a
// staging sample store of the reader's own (allocated on the first open and
// kept, so later opens allocate nothing large); only an accepted file
// replaces the record's subject details (all but the age),
// `testCalibration`, `bodyWeight`, `attemptCount`, the counts and samples of
// its attempts and `testDateTime`, then sets `repetitionCount` to 0 and
// `resultsReady` and `dataSaved` to 1. A refused file changes nothing and
// reports "Error opening file", "Incompatible data" (wrong tag, more than 10
// attempts, a negative attempt count, a sample count below -1 or above
// 60999, a text longer than 16 MiB, bytes after the time stamp, or a size
// that no measurement reaches, refused before reading) or the past-its-end
// message with the
// path (the file ends before the end of its time stamp), or the read error
// with the path when the disk fails mid-file.
// Storage beyond the file's attempts and past each attempt's last pair keeps
// its contents; `powerTest` is the caller's. Accepting a file exchanges the
// record's sample buffer with the staging one (the `SampleStore` object stays
// where it is), so it must not run during an acquisition.
class MeasurementFileReader {
public:
    explicit MeasurementFileReader(
        std::string legacyCodePage = std::string(kDefaultLegacyCodePage));
    ~MeasurementFileReader();
    MeasurementFileReader(const MeasurementFileReader&) = delete;
    MeasurementFileReader& operator=(const MeasurementFileReader&) = delete;

    bool read(
        const std::filesystem::path& path, core::Workspace& workspace, core::Reporter& reporter);

    const std::string& legacyCodePage() const { return legacyCodePage_; }
    void setLegacyCodePage(std::string codePage) { legacyCodePage_ = std::move(codePage); }

private:
    bool readFrom(detail::MeasurementInput& input, const std::string& path,
        core::Workspace& workspace, core::Reporter& reporter);

    std::string legacyCodePage_;
    std::unique_ptr<core::SampleStore> staging_;
    std::unique_ptr<unsigned char[]> chunk_;
};

// One-off read with a reader of its own (see MeasurementFileReader).
bool readMeasurementFile(const std::filesystem::path& path, core::Workspace& workspace,
    core::Reporter& reporter, std::string_view legacyCodePage = kDefaultLegacyCodePage);

} // namespace qv::results
