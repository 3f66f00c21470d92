#pragma once

// A subject's season on disk for the history benchmarks: 50 of the largest
// measurements in a temporary register, two files a test day a week apart,
// and the per-user cache folder beside the register.
#include "support/MeasurementShapes.h"

#include "analysis/SubjectHistory.h"
#include "core/Reporter.h"
#include "results/MeasurementFile.h"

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

    std::filesystem::path root;
    std::filesystem::path programFolder; // the subject's QUORVALENTA folder
    std::filesystem::path cache;
    std::vector<std::filesystem::path> files;

    SeasonOnDisk()
    {
        namespace fs = std::filesystem;
        struct SilentReporter : core::Reporter {
            void report(const std::string&) override { std::abort(); }
        } reporter;
        std::string tmpl = (fs::temp_directory_path() / "qvbench.XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        const fs::path subject = root / "Family_Given_1990";
        programFolder = subject / "QUORVALENTA";
        cache = root / "history-cache";
        for (int f = 0; f < kFiles; ++f) {
            SyntheticMeasurement m = fullMeasurement(uint32_t(f + 1));
            m.testDateTime = 1788256800 + f / 2 * 7 * 86400 + f % 2 * 3600;
            char day[16];
            std::snprintf(day, sizeof day, "2026_%02d_%02d", 1 + f / 8, 1 + f / 2 % 4 * 7);
            fs::create_directories(programFolder / day);
            m.write(programFolder / day / ("test" + std::to_string(f % 2 + 1) + ".qvd"), reporter);
        }
        files = analysis::historyFiles(subject);
        // every run starts from the files in the page cache, as a register
        // read a moment ago is
        std::vector<char> buffer(std::size_t(6) << 20);
        for (const fs::path& file : files)
            rawRead(file, buffer);
    }
    ~SeasonOnDisk() { std::filesystem::remove_all(root); }
    SeasonOnDisk(const SeasonOnDisk&) = delete;
    SeasonOnDisk& operator=(const SeasonOnDisk&) = delete;
};

} // namespace qv::bench
