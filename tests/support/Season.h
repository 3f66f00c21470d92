#pragma once

// A subject's folder in a temporary register as the program fills it over a
// season: <subject>/QUORVALENTA/<YYYY_MM_DD>/ with measurement files.

#include "support/MeasurementShapes.h"
#include "support/SyntheticMeasurement.h"

#include "core/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Season {
public:
    explicit Season(const std::string& subjectFolder = "Family_Given_1990");

    // The register's folder.
    const TempDir& root() const { return root_; }
    std::filesystem::path subject() const { return subject_; }
    // The subject's folder of this program.
    std::filesystem::path programFolder() const { return subject_ / "QUORVALENTA"; }

    // The program's name of the folder of the day of `time`.
    static std::string dayName(int32_t time);

    // Saves `measurement` tested at `time` as `name` in the folder of its day.
    std::filesystem::path write(
        const std::string& name, int32_t time, SyntheticMeasurement measurement) const;
    // The same into the folder `day` (named as the program would or not).
    std::filesystem::path write(const std::string& day, const std::string& name, int32_t time,
        SyntheticMeasurement measurement) const;
    // A file of `text` in the folder `day`.
    std::filesystem::path writeText(
        const std::string& day, const std::string& name, const std::string& text) const;
    // A file the reader refuses, in the folder `day`.
    std::filesystem::path writeBroken(const std::string& day, const std::string& name) const
    {
        return writeText(day, name, "not a measurement");
    }

private:
    TempDir root_;
    std::filesystem::path subject_;
};

// The history tests' season of 2026: three days of synthetic attempts on a
// plate, a power test on the second, a damaged file on the third, and files
// the history must not take.
namespace season2026 {

// 2026-09-01, 2026-10-15 and 2026-11-20 at 10:00 UTC.
inline constexpr int32_t kFirstDay = 1788256800;
inline constexpr int32_t kSecondDay = 1792058400;
inline constexpr int32_t kThirdDay = 1795168800;

// Attempts that differ from file to file: pushes of a height growing with
// `strength`.
std::vector<SyntheticAttempt> attempts(int count, double strength);
void fill(const Season& season);

} // namespace season2026

// The window's history season: three test days whose measurements of
// strokeMeasurement() rise with their level.
namespace season2023 {

inline constexpr int32_t kSeptember = 1694512800; // 2023-09-12 10:00 UTC
inline constexpr int32_t kNovember = 1699787400; // 2023-11-12 11:10 UTC
inline constexpr int32_t kJanuary = 1705060800; // 2024-01-12 12:00 UTC

} // namespace season2023
