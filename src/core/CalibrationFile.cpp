/*
 * Converts between Settings and a fixed-size calibration image, and reads or writes that image on
 * disk. encodeCalibrationFile lays out the header and then three blocks at fixed offsets, and
 * decodeInto reads the same offsets back. loadCalibrationFile starts from the image of the current
 * settings, overlays the bytes the file really holds block by block, decodes into a copy and
 * commits it only when calibrationFault finds nothing. ReadCalibrationFile turns the load state
 * into operator messages, and WriteCalibrationFile replaces the file with the encoded image.
 */
#include "CalibrationFile.h"

#include "ByteOrder.h"
#include "CalibrationCheck.h"

#include "common/SafeRead.h"
#include "common/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qv::core {

namespace {

// The blocks lie back to back after the header: 15 + 20 = 35, 35 + 44 = 79, 79 + 4 = 83, which is
// kCalibrationFileSize.
constexpr std::size_t kCalibrationOffset = 15;
constexpr std::size_t kGraphOffset = 35;
constexpr std::size_t kPowerTimeOffset = 79;
// Far more than any version of the file has held.
constexpr std::uintmax_t kLargestCalibrationFile = 1 << 20;

// The file's blocks, each read whole or reported short.
struct Block {
    std::size_t offset;
    std::size_t size;
};
// Kept in file order, because the read loop stops at the first block that ends short and leaves
// every later block as it was.
constexpr Block kBlocks[]
    = { { kCalibrationOffset, 20 }, { kGraphOffset, 44 }, { kPowerTimeOffset, 4 } };

// The graph block holds the two quantity choices, then three arrays of kQuantityCount int32 at +8,
// +20 and +32. That gives 8 + 3 × 12 = 44 bytes, which is the graph block's size.
void decodeInto(const CalibrationImage& image, Settings& s)
{
    const unsigned char* p = image.data() + kCalibrationOffset;
    s.currentCalibration.forceOffset = getFloat32(p);
    s.currentCalibration.forceFactor = getFloat32(p + 4);
    s.currentCalibration.testTime = getInt32(p + 8);
    s.currentCalibration.startForce = getInt32(p + 12);
    s.currentCalibration.speedFactor = getFloat32(p + 16);

    p = image.data() + kGraphOffset;
    GraphSettings& g = s.graphSettings;
    g.y1Quantity = getInt32(p);
    g.y2Quantity = getInt32(p + 4);
    for (int q = 0; q < kQuantityCount; ++q) {
        g.axisMin[q] = getInt32(p + 8 + 4 * q);
        g.axisMax[q] = getInt32(p + 20 + 4 * q);
        g.axisStep[q] = getInt32(p + 32 + 4 * q);
    }
    s.powerTestTime = getInt32(image.data() + kPowerTimeOffset);
}

// A factor within a hair of 1.0, the CalibrationSet default, is taken as a unit that was never
// calibrated.
bool forceNeverCalibrated(float forceFactor)
{
    return forceFactor > 0.999999f && forceFactor < 1.00001f;
}

} // namespace

CalibrationImage encodeCalibrationFile(const Settings& s)
{
    // The image starts zeroed, and the header is copied without a terminator.
    CalibrationImage image {};
    std::memcpy(image.data(), kCalibrationHeader.data(), kCalibrationHeader.size());

    unsigned char* p = image.data() + kCalibrationOffset;
    putFloat32(p, s.currentCalibration.forceOffset);
    putFloat32(p + 4, s.currentCalibration.forceFactor);
    putInt32(p + 8, s.currentCalibration.testTime);
    putInt32(p + 12, s.currentCalibration.startForce);
    putFloat32(p + 16, s.currentCalibration.speedFactor);

    p = image.data() + kGraphOffset;
    const GraphSettings& g = s.graphSettings;
    putInt32(p, g.y1Quantity);
    putInt32(p + 4, g.y2Quantity);
    for (int q = 0; q < kQuantityCount; ++q) {
        putInt32(p + 8 + 4 * q, g.axisMin[q]);
        putInt32(p + 20 + 4 * q, g.axisMax[q]);
        putInt32(p + 32 + 4 * q, g.axisStep[q]);
    }
    putInt32(image.data() + kPowerTimeOffset, s.powerTestTime);
    return image;
}

CalibrationFileRead loadCalibrationFile(const std::filesystem::path& path, Settings& settings)
{
    // A FIFO, a device or a huge file in its place is no calibration file
    // and is never waited on or read.
    common::ReadableFile in(path, kLargestCalibrationFile);
    // Only a failure to open counts as Missing; any failure in readAll, such as a file over the
    // size limit, is reported as Foreign.
    if (in.failure() == common::ReadableFile::OpenFailed)
        return { CalibrationFileRead::Missing, in.error(), {} };
    std::string content;
    if (!in.readAll(content))
        return { CalibrationFileRead::Foreign, 0, {} };

    CalibrationImage bytes {};
    // Bytes past 83 are ignored; a shorter file leaves the rest of `bytes` zero, and `got` records
    // how many are real.
    const std::size_t got = std::min(content.size(), bytes.size());
    std::memcpy(bytes.data(), content.data(), got);
    if (got < kCalibrationHeader.size()
        || std::memcmp(bytes.data(), kCalibrationHeader.data(), kCalibrationHeader.size()) != 0)
        return { CalibrationFileRead::Foreign, 0, {} };

    // Bytes read land in the settings as they come, also those of a block
    // that ends short; a short block ends the read.
    CalibrationImage image = encodeCalibrationFile(settings);
    CalibrationFileRead::State state = CalibrationFileRead::Read;
    for (const Block& block : kBlocks) {
        // Example with got = 50: the calibration block ends at min(50, 35) = 35 and is whole. The
        // graph block ends at 50, so bytes 35..49 are copied, 50 < 79 gives Short, and the
        // power-time bytes keep the current setting.
        const std::size_t end = std::min(got, block.offset + block.size);
        if (end > block.offset)
            std::copy(bytes.begin() + static_cast<long>(block.offset),
                bytes.begin() + static_cast<long>(end),
                image.begin() + static_cast<long>(block.offset));
        if (end < block.offset + block.size) {
            state = CalibrationFileRead::Short;
            break;
        }
    }
    // Decoding into a copy lets a Damaged result leave `settings` untouched; a Short result is
    // still committed.
    Settings read = settings;
    decodeInto(image, read);
    if (std::string fault = calibrationFault(read.currentCalibration); !fault.empty())
        return { CalibrationFileRead::Damaged, 0, std::move(fault) };
    settings = read;
    return { state, 0, {} };
}

bool ReadCalibrationFile(const std::filesystem::path& path, Settings& settings, Reporter& reporter)
{
    const CalibrationFileRead found = loadCalibrationFile(path, settings);
    // Foreign returns true with the settings unchanged, yet still runs the never-calibrated check
    // on them. Short returns false with no message, although what was read has been kept.
    switch (found.state) {
    case CalibrationFileRead::Missing:
        reporter.report("Error opening file 'quorvalenta.cfg' make new calibration!");
        return false;
    case CalibrationFileRead::Short:
        return false;
    case CalibrationFileRead::Damaged:
        reporter.report("Warning - make new calibration!");
        return false;
    case CalibrationFileRead::Read:
    case CalibrationFileRead::Foreign:
        break;
    }
    if (forceNeverCalibrated(settings.currentCalibration.forceFactor))
        reporter.report("Warning - make new calibration!");
    if (found.state == CalibrationFileRead::Foreign)
        reporter.report("Incompatible data");
    return true;
}

bool WriteCalibrationFile(const std::filesystem::path& path, const Settings& settings)
{
    // The encoding always has the full 83 bytes, so the write never depends on what was read
    // before.
    const CalibrationImage image = encodeCalibrationFile(settings);
    return common::replaceFile(
        path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()))
        .written();
}

} // namespace qv::core
