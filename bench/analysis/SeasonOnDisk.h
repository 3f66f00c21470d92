#pragma once

// A subject's season on disk for the history benchmarks: 50 of the largest
// measurements in a temporary register, two files a test day a week apart,
// and the per-user cache folder beside the register.
#include "support/MeasurementShapes.h"
#include "support/Season.h"

#include "analysis/SubjectHistory.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace qv::bench {

// The file's bytes into `buffer`, as plainly as the system reads them.
inline std::size_t rawRead(const std::filesystem::path& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t got = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0)
        got += static_cast<std::size_t>(n);
    ::close(fd);
    return got;
}

struct SeasonOnDisk {
    static constexpr int kFiles = 50;

    Season season;
    std::filesystem::path programFolder = season.programFolder();
    std::filesystem::path cache = season.root() / "history-cache";
    std::vector<std::filesystem::path> files;

    SeasonOnDisk()
    {
        for (int f = 0; f < kFiles; ++f) {
            char day[16];
            std::snprintf(day, sizeof day, "2026_%02d_%02d", 1 + f / 8, 1 + f / 2 % 4 * 7);
            const auto written = season.write(day, "test" + std::to_string(f % 2 + 1) + ".qvd",
                1788256800 + f / 2 * 7 * 86400 + f % 2 * 3600, fullMeasurement(uint32_t(f + 1)));
            if (written.empty())
                std::abort();
        }
        files = analysis::historyFiles(season.subject());
        // every run starts from the files in the page cache, as a register
        // read a moment ago is
        std::vector<char> buffer(std::size_t(6) << 20);
        for (const std::filesystem::path& file : files)
            rawRead(file, buffer);
    }
};

} // namespace qv::bench
