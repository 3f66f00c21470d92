/*
 * Tests the calibration file: its fixed 83-byte layout, a byte-exact write and read round trip,
 * and how reading treats missing, foreign, short, suspicious and impossible files.
 * ReadCalibrationFile sends messages to a Reporter and returns whether a whole, sound file was
 * read. loadCalibrationFile reports nothing and instead returns a state and a fault text. Each
 * case writes into a fresh TempDir and compares whole Settings against either calibrated() or the
 * defaults.
 */
#include "CollectingReporter.h"
#include "TempDir.h"

#include "core/ByteOrder.h"
#include "core/CalibrationCheck.h"
#include "core/CalibrationFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>

using namespace qv::core;

namespace {

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The stream is a temporary, so the file is flushed and closed before the next statement runs.
void writeAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Views the encoded image as a string so that single bytes can be altered and written back.
std::string asString(const CalibrationImage& image)
{
    return { reinterpret_cast<const char*>(image.data()), image.size() };
}

const char* const kOpenError = "Error opening file 'quorvalenta.cfg' make new calibration!";
const char* const kWarning = "Warning - make new calibration!";

// Settings that differ from the defaults in each calibration value, each axis value and the
// power-test time, so a field that is dropped or misplaced shows up in a comparison.
Settings calibrated()
{
    Settings s;
    s.currentCalibration = { 151.5f, 0.981f, 12, 80, 6000.0f };
    s.graphSettings.y1Quantity = Power;
    s.graphSettings.y2Quantity = Force;
    s.graphSettings.axisMin = { -100, 2, 10 };
    s.graphSettings.axisMax = { 3000, 40, 5000 };
    s.graphSettings.axisStep = { 500, 5, 1000 };
    s.powerTestTime = 7;
    return s;
}

} // namespace

// After the 15-byte header come five 4-byte calibration values from offset 15 and twelve int32
// fields from offset 35. The last of those twelve, bytes 79 to 82, is the power-test time, as the
// 82-byte case in ShortFilesKeepWhatWasRead shows.
TEST(CalibrationFile, DefaultsAreLaidOutFromOffset15)
{
    const CalibrationImage image = encodeCalibrationFile(Settings {});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 15), "Quorvalenta_cfg");
    EXPECT_EQ(getFloat32(&image[15]), 148.0f);
    EXPECT_EQ(getFloat32(&image[19]), 1.0f);
    EXPECT_EQ(getFloat32(&image[31]), 1.0f);
    const int32_t ints[] = { 10, 50 };
    EXPECT_EQ(getInt32(&image[23]), ints[0]);
    EXPECT_EQ(getInt32(&image[27]), ints[1]);
    const int32_t graph[] = { 0, 1, 0, 0, 0, 1000, 5, 2000, 200, 1, 200, 5 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(getInt32(&image[35 + 4 * i]), graph[i]) << "field " << i;
    // 148.0f little-endian: 00 00 14 43
    EXPECT_EQ(image[15], 0x00);
    // Checking single bytes ties the file to little-endian order whatever the host's order is.
    EXPECT_EQ(image[17], 0x14);
    EXPECT_EQ(image[18], 0x43);
}

TEST(CalibrationFile, RoundTripIsByteExact)
{
    TempDir dir;
    const auto path = dir / "quorvalenta.cfg";
    ASSERT_TRUE(WriteCalibrationFile(path, calibrated()));
    const std::string written = readAll(path);
    // 83 is the whole image: 35 bytes of header and calibration plus twelve 4-byte fields.
    ASSERT_EQ(written.size(), 83u);

    Settings read;
    CollectingReporter reporter;
    EXPECT_TRUE(ReadCalibrationFile(path, read, reporter));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(read, calibrated());

    // Writing what was read must reproduce the same bytes, so no value is rounded or moved on the
    // way.
    ASSERT_TRUE(WriteCalibrationFile(path, read));
    EXPECT_EQ(readAll(path), written);
}

TEST(CalibrationFile, MissingFileKeepsDefaults)
{
    TempDir dir;
    Settings s;
    CollectingReporter reporter;
    EXPECT_FALSE(ReadCalibrationFile(dir / "none.cfg", s, reporter));
    // Only the open error is reported, and nothing in s changes.
    EXPECT_EQ(reporter.messages, std::vector<std::string> { kOpenError });
    EXPECT_EQ(s, Settings {});
}

TEST(CalibrationFile, ForeignHeaderAtEveryPositionWarnsThenRefuses)
{
    TempDir dir;
    const auto path = dir / "quorvalenta.cfg";
    const std::string good = asString(encodeCalibrationFile(calibrated()));
    for (int pos = 0; pos < 15; ++pos) {
        std::string bytes = good;
        // XOR with 0x20 changes one header byte at a time, which shows that every one of the 15
        // positions is compared.
        bytes[pos] = static_cast<char>(bytes[pos] ^ 0x20);
        writeAll(path, bytes);
        Settings s;
        CollectingReporter reporter;
        // A foreign header still returns true, but it warns, adds "Incompatible data" and loads
        // none of the file's values.
        EXPECT_TRUE(ReadCalibrationFile(path, s, reporter)) << pos;
        EXPECT_EQ(reporter.messages, (std::vector<std::string> { kWarning, "Incompatible data" }))
            << "byte " << pos;
        EXPECT_EQ(s, Settings {}) << "byte " << pos;
    }
}

// A FIFO or a folder in the file's place is no calibration: refused at
// once, never waited on (a FIFO with no writer would block an open for
// ever), the defaults kept.
TEST(CalibrationFile, WhatIsNoRegularFileIsForeign)
{
    TempDir dir;
    const auto fifo = dir / "fifo.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = dir / "folder.cfg";
    std::filesystem::create_directory(folder);
    for (const auto& path : { fifo, folder }) {
        Settings s;
        // The quiet loader is used because only the state matters here; a FIFO that was opened for
        // reading would hang the test.
        EXPECT_EQ(loadCalibrationFile(path, s).state, CalibrationFileRead::Foreign) << path;
        EXPECT_EQ(s, Settings {});
    }
}

TEST(CalibrationFile, ShortFilesKeepWhatWasRead)
{
    TempDir dir;
    const auto path = dir / "quorvalenta.cfg";
    const std::string full = asString(encodeCalibrationFile(calibrated()));

    // 35 bytes: the calibration only, silently.
    writeAll(path, full.substr(0, 35));
    // A 35-byte file holds the header and the full calibration and nothing of the graph settings.
    Settings s;
    CollectingReporter reporter;
    // A short file returns false without a message, yet keeps every value it fully or partly held.
    EXPECT_FALSE(ReadCalibrationFile(path, s, reporter));
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(s.currentCalibration, calibrated().currentCalibration);
    EXPECT_EQ(s.graphSettings, GraphSettings {});
    // 5 is the default power-test time, left alone because the file ended before that field.
    EXPECT_EQ(s.powerTestTime, 5);

    // 17 bytes: the two low bytes of the force offset land, the rest stays.
    writeAll(path, full.substr(0, 17));
    Settings partial;
    CollectingReporter quiet;
    EXPECT_FALSE(ReadCalibrationFile(path, partial, quiet));
    EXPECT_TRUE(quiet.messages.empty());
    // The expected offset is the default 148.0f with its two low bytes replaced by the file's,
    // because the read stops mid-field and keeps the rest of the old value.
    unsigned char expected[4];
    putFloat32(expected, 148.0f);
    expected[0] = static_cast<unsigned char>(full[15]);
    expected[1] = static_cast<unsigned char>(full[16]);
    EXPECT_EQ(partial.currentCalibration.forceOffset, getFloat32(expected));
    EXPECT_EQ(partial.currentCalibration.forceFactor, 1.0f);

    // 82 bytes: everything but the last byte of the power-test time.
    writeAll(path, full.substr(0, 82));
    // With 82 bytes, only the top byte of the power-test time is missing, and it is zero in both 7
    // and the default 5, so 7 is still read.
    Settings almost;
    CollectingReporter none;
    EXPECT_FALSE(ReadCalibrationFile(path, almost, none));
    EXPECT_TRUE(none.messages.empty());
    EXPECT_EQ(almost.graphSettings, calibrated().graphSettings);
    EXPECT_EQ(almost.powerTestTime, 7);
}

TEST(CalibrationFile, ForceFactorWarningBand)
{
    TempDir dir;
    const auto path = dir / "quorvalenta.cfg";
    // Factors at or just around the default 1.0 warn, yet the read still succeeds. The cases place
    // the band's edges between 0.999999 and 0.9999995 below and between 1.000005 and 1.00001
    // above.
    const struct {
        float factor;
        bool warns;
    } cases[] = {
        { 1.0f, true },
        { 0.9999995f, true },
        { 1.000005f, true },
        { 0.999999f, false },
        { 1.00001f, false },
        { 0.981f, false },
        { 1.5f, false },
    };
    for (const auto& c : cases) {
        Settings s;
        s.currentCalibration.forceFactor = c.factor;
        ASSERT_TRUE(WriteCalibrationFile(path, s));
        Settings read;
        CollectingReporter reporter;
        EXPECT_TRUE(ReadCalibrationFile(path, read, reporter));
        // A warning factor gives exactly one message, the warning.
        EXPECT_EQ(!reporter.messages.empty(), c.warns) << c.factor;
        if (c.warns) {
            EXPECT_EQ(reporter.messages, std::vector<std::string> { kWarning });
        }
    }
}

// A calibration no procedure can have made turns every reading into nan or
// inf: such a file is damaged, the operator is told to make a new one and
// all settings keep their defaults.
TEST(CalibrationFile, ImpossibleCalibrationIsRefusedWithTheDefaults)
{
    TempDir dir;
    const auto path = dir / "quorvalenta.cfg";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases mark the bounds. Both factors must be finite and above zero, and the force offset
    // must be finite but may be negative. The test time must lie between 1 and 60 s and the start
    // force between 0 and 6000 N, both ends included.
    const struct {
        CalibrationSet calibration;
        const char* fault; // empty: a sound calibration
    } cases[] = {
        { { 151.5f, nan, 12, 80, 6000.0f }, "force factor nan" },
        { { 151.5f, inf, 12, 80, 6000.0f }, "force factor inf" },
        { { 151.5f, 0.0f, 12, 80, 6000.0f }, "force factor 0" },
        { { 151.5f, -0.981f, 12, 80, 6000.0f }, "force factor -0.981" },
        { { 151.5f, 0.981f, 12, 80, -inf }, "speed factor -inf" },
        { { 151.5f, 0.981f, 12, 80, 0.0f }, "speed factor 0" },
        { { 151.5f, 0.981f, 12, 80, -6000.0f }, "speed factor -6000" },
        { { nan, 0.981f, 12, 80, 6000.0f }, "force offset nan" },
        { { 151.5f, 0.981f, 12, -1, 6000.0f }, "start force -1 N" },
        { { 151.5f, 0.981f, 12, 6001, 6000.0f }, "start force 6001 N" },
        { { 151.5f, 0.981f, 0, 80, 6000.0f }, "test time 0 s" },
        { { 151.5f, 0.981f, 61, 80, 6000.0f }, "test time 61 s" },
        { { -151.5f, 1.0e-6f, 1, 0, 1.0e-6f }, "" },
        { { 151.5f, 0.981f, 60, 6000, 6000.0f }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Settings file = calibrated();
        file.currentCalibration = c.calibration;
        ASSERT_TRUE(WriteCalibrationFile(path, file));
        // calibrationFault returns the fault's text, empty for a sound set, and the same text
        // names the trace.
        EXPECT_EQ(calibrationFault(c.calibration), c.fault);

        Settings read;
        CollectingReporter reporter;
        // The case counts as sound when its fault text is empty, and only then is the file
        // expected to load.
        const bool sound = *c.fault == '\0';
        EXPECT_EQ(ReadCalibrationFile(path, read, reporter), sound);
        // A damaged calibration loads nothing: all settings keep their defaults, not only the
        // calibration.
        EXPECT_EQ(read, sound ? file : Settings {});
        EXPECT_EQ(reporter.messages,
            sound ? std::vector<std::string> {} : std::vector<std::string> { kWarning });

        Settings quiet;
        const CalibrationFileRead found = loadCalibrationFile(path, quiet);
        // The quiet loader gives the same verdict as a state, together with the same fault text.
        EXPECT_EQ(found.state, sound ? CalibrationFileRead::Read : CalibrationFileRead::Damaged);
        EXPECT_EQ(found.fault, c.fault);
    }
}

TEST(CalibrationFile, FailedWriteKeepsOldFile)
{
    TempDir dir;
    const auto path = dir / "quorvalenta.cfg";
    ASSERT_TRUE(WriteCalibrationFile(path, calibrated()));
    const std::string before = readAll(path);
    // The parent folder does not exist, so this write must fail without touching the earlier file.
    EXPECT_FALSE(WriteCalibrationFile(dir / "missing" / "quorvalenta.cfg", Settings {}));
    EXPECT_EQ(readAll(path), before);
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
