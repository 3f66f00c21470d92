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

// What tells one version of a file from the next without reading it. The
// modification time alone is not enough: a copy (cp -p, rsync -t) can give
// a damaged file the time of the good one it replaced, but not its inode or
// its change time.
struct FileStamp {
    std::uintmax_t size = 0;
    int64_t modified = 0; // ns since 1970
    std::uintmax_t inode = 0;
    int64_t changed = 0; // ns since 1970, the inode's change time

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
// cache of this format and program version: damaged, cut short, changed by
// hand or written by an older version, they are never trusted. The entries of a cache whose push
// figures were found with other levels than `settings` are dropped, as their pushes would be.
std::optional<CachedMeasurements> decodeHistoryCache(
    std::string_view bytes, const PushDetectionSettings& settings);

// The file of `cacheFolder` that keeps the results of the measurements in
// `measurementFolder` (a test day's folder): one small file per folder, so a
// history reads and writes only its own days however large the register.
std::filesystem::path historyCacheFile(
    const std::filesystem::path& cacheFolder, const std::filesystem::path& measurementFolder);

// Results of measurement files already read, kept between runs in a folder
// per user. An entry serves only while its file keeps its whole stamp. A
// cache file that is not a regular file, or larger than any cache, is not
// read (never waited on: a FIFO, a link to a device) and is made anew.
class HistoryCache {
public:
    // Each measurement folder's file is read when a file of it is first asked
    // for; a missing or unusable one starts empty.
    HistoryCache(std::filesystem::path folder, const PushDetectionSettings& settings);

    // The summary of `file` when it was kept for exactly this stamp.
    const MeasurementSummary* find(const std::filesystem::path& file, const FileStamp& stamp);
    // Keeps `summary` for this stamp; the kept copy.
    const MeasurementSummary& store(
        const std::filesystem::path& file, const FileStamp& stamp, MeasurementSummary summary);

    // Writes back the files of the folders something was stored for, leaving
    // out measurements that are gone; false with the first reason in `error`
    // when one cannot be written.
    bool save(std::string* error = nullptr);

private:
    struct Group {
        CachedMeasurements entries;
        bool changed = false;
    };
    Group& groupOf(const std::filesystem::path& key);

    std::filesystem::path folder_;
    PushDetectionSettings settings_;
    std::map<std::filesystem::path, Group> groups_; // by measurement folder
};

} // namespace qv::analysis
