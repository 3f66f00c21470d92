#pragma once

#include "support/MeasurementShapes.h"

#include "core/CollectingReporter.h"
#include "core/TempDir.h"

#include "results/MeasurementFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A subject's folder as the program fills it: QUORVALENTA/<YYYY_MM_DD>/ with
// measurement files of synthetic attempts.
class HistoryRegister {
public:
    // 2026-09-01, 2026-10-15 and 2026-11-20 at 10:00 UTC.
    static constexpr int32_t kFirstDay = 1788256800;
    static constexpr int32_t kSecondDay = 1792058400;
    static constexpr int32_t kThirdDay = 1795168800;

    std::filesystem::path subject() const { return dir_ / "Skater Demo"; }

    // Writes `attempts` as `day`/`name`, tested at `testDateTime`.
    std::filesystem::path write(const std::string& day, const std::string& name,
        int32_t testDateTime, const std::vector<SyntheticAttempt>& attempts) const
    {
        const auto folder = subject() / "QUORVALENTA" / day;
        std::filesystem::create_directories(folder);
        return writeTo(folder / name, testDateTime, attempts);
    }

    static std::filesystem::path writeTo(const std::filesystem::path& path, int32_t testDateTime,
        const std::vector<SyntheticAttempt>& attempts)
    {
        const auto workspace = syntheticWorkspace(attempts);
        workspace->record.testDateTime = testDateTime;
        CollectingReporter reporter;
        qv::results::writeMeasurementFile(path, *workspace, reporter);
        return path;
    }

    // Attempts that differ from file to file: `pushes` pushes of a height
    // growing with `strength`.
    static std::vector<SyntheticAttempt> attempts(int count, double strength)
    {
        std::vector<SyntheticAttempt> all;
        for (int a = 0; a < count; ++a) {
            SyntheticAttempt attempt;
            attempt.baseline = 650.0 + 10.0 * a;
            attempt.regular(300, 700 - 20 * a, 420, strength + 25.0 * a);
            all.push_back(attempt);
        }
        return all;
    }

    // The whole register: three days, a power test on the second, a damaged
    // file on the third, and files the history must not take.
    void fill() const
    {
        write("2026_09_01", "test1.qvd", kFirstDay, attempts(3, 450));
        write("2026_10_15", "test1.qvd", kSecondDay, attempts(2, 520));
        write("2026_10_15", "power.CV2", kSecondDay + 3600, attempts(1, 600));
        write("2026_11_20", "test1.qvd", kThirdDay, attempts(3, 560));
        const auto day = subject() / "QUORVALENTA" / "2026_11_20";
        std::ofstream(day / "test2.qvd") << "not a measurement";
        std::ofstream(day / "notes.txt") << "a note";
        write("old", "test1.qvd", kFirstDay, attempts(1, 300));
    }

    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};
