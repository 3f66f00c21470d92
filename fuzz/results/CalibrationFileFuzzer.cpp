// Reads arbitrary bytes as the calibration file. A file with our header, a
// calibration that can be right and all 83 bytes must give settings that
// encode back to the same bytes; a foreign or damaged one must leave the
// settings as they were.
#include "core/CalibrationFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct NullReporter : qv::core::Reporter {
    std::string last;
    void report(const std::string& message) override { last = message; }
};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// One in-memory file, rewritten for every input.
int memoryFile()
{
    static const int fd = ::memfd_create("quorvalenta.cfg", 0);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const int fd = memoryFile();
    check(fd >= 0);
    check(::ftruncate(fd, 0) == 0);
    check(::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    qv::core::Settings settings;
    const qv::core::Settings defaults;
    NullReporter reporter;
    qv::core::ReadCalibrationFile(path, settings, reporter);
    qv::core::Settings found;
    const bool damaged = qv::core::loadCalibrationFile(path, found).state
        == qv::core::CalibrationFileRead::Damaged;

    const auto& header = qv::core::kCalibrationHeader;
    const bool ours = size >= header.size() && std::memcmp(data, header.data(), header.size()) == 0;
    if (!ours) {
        check(settings == defaults);
        check(reporter.last == "Incompatible data");
    } else if (damaged) {
        check(settings == defaults);
        check(reporter.last == "Warning - make new calibration!");
    } else if (size >= qv::core::kCalibrationFileSize) {
        const auto image = qv::core::encodeCalibrationFile(settings);
        check(std::memcmp(image.data(), data, image.size()) == 0);
    }
    return 0;
}
