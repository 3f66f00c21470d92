#pragma once

#include "MeasurementSummary.h"
#include "PushDetectionSettings.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv::analysis {

// What tells one version of a file from the next without reading it.
struct FileStamp {
    std::uintmax_t size = 0;
    int64_t modified = 0; // ns since 1970

    bool operator==(const FileStamp&) const = default;
};

// The stamp of a file as it is now; empty when it cannot be had.
std::optional<FileStamp> fileStamp(const std::filesystem::path& file);

struct CachedMeasurement {
    FileStamp stamp;
    MeasurementSummary summary;
};

// Keyed by the file's absolute path.
using CachedMeasurements = std::map<std::filesystem::path, CachedMeasurement>;

// The bytes of a cache holding `entries`, found with `settings`.
std::string encodeHistoryCache(
    const CachedMeasurements& entries, const PushDetectionSettings& settings);

// The entries of a cache's bytes. Empty when the bytes are not one whole
// cache of this program version: damaged, cut short or changed by hand, they
// are never trusted. The entries of a cache whose push figures were found
// with other levels than `settings` are dropped, as their pushes would be.
std::optional<CachedMeasurements> decodeHistoryCache(
    std::string_view bytes, const PushDetectionSettings& settings);

// Results of measurement files already read, kept between runs in one file
// per user. An entry serves only while its file keeps its size and its
// modification time.
class HistoryCache {
public:
    // Reads the cache file at `path`; a missing or unusable one starts empty.
    HistoryCache(std::filesystem::path path, const PushDetectionSettings& settings);

    // The summary of `file` when it was kept for exactly this stamp.
    const MeasurementSummary* find(const std::filesystem::path& file, const FileStamp& stamp) const;
    void store(
        const std::filesystem::path& file, const FileStamp& stamp, MeasurementSummary summary);

    // Writes the cache file back when something was stored, leaving out files
    // that are gone; false with the reason in `error` when it cannot be written.
    bool save(std::string* error = nullptr);

private:
    std::filesystem::path path_;
    PushDetectionSettings settings_;
    CachedMeasurements entries_;
    bool changed_ = false;
};

} // namespace qv::analysis
