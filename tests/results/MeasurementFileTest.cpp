/*
 * Tests writing and reading the measurement file format. It checks the exact bytes of a small
 * file, block sizes, the length prefixes of counted strings, round trips, decoding of names from
 * 16-bit, legacy code page and UTF-8 forms, and which slots a read leaves untouched. Saves are
 * checked for how they report failure, for replacing a file whole without leaving temporaries, for
 * keeping the old file when a write fails, and for exclusive creation when several processes save
 * under one name. Helpers build files by hand from a head of fixed fields, int32 bytes from
 * putInt32, and raw bytes.
 */
#include "core/CollectingReporter.h"
#include "core/TempDir.h"
#include "support/MeasurementShapes.h"

#include "results/MeasurementFile.h"
#include "results/TextDecoding.h"

#include "core/ByteOrder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv::core;
using namespace qv::results;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Creates or truncates the file; the temporary stream closes at the end of the statement,
    // before anything reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Four bytes laid out as putInt32 lays out an int32, the same layout the encoder uses for its
// int32 fields, as WorkedExampleBytes compares.
std::string le32(int32_t v)
{
    unsigned char b[4];
    putInt32(b, v);
    return std::string(reinterpret_cast<char*>(b), 4);
}

// Fields 1 to 11 of a file with the given name bytes (already prefixed) and
// attempt count, for building files by hand.
std::string fileHead(const std::string& prefixedName, int32_t attemptCount)
{
    // The 12-byte tag, the name with its prefix, then three int32 fields; the second of these is
    // read back as height 180.
    std::string s = "\x0BQuorvalenta" + prefixedName + le32(1) + le32(180) + le32(75);
    s += std::string("\x00\x00\x00", 3); // comments
    s += le32(0); // body weight 0.0f
    s += std::string(20, '\0'); // calibration
    // Callers append any attempt blocks and then the int32 time stamp.
    s += le32(attemptCount);
    return s;
}

class MeasurementFile : public ::testing::Test {
protected:
    TempDir dir;
    CollectingReporter reporter;
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
};

} // namespace

TEST_F(MeasurementFile, WorkedExampleBytes)
{
    ws->subjectDetails = { "Abc", 1, 0, 180, 75, "", "", "" };
    ws->record.attemptCount = 0;
    const std::string bytes = encodeMeasurementFile(ws->record, ws->subjectDetails);
    // 12 tag bytes, one length byte for the three-letter name, then the name: 16 bytes.
    EXPECT_EQ(bytes.substr(0, 16),
        "\x0BQuorvalenta\x03"
        "Abc");
    EXPECT_EQ(bytes.substr(16, 12), le32(1) + le32(180) + le32(75));
    EXPECT_EQ(bytes.substr(28, 3), std::string(3, '\0')); // three empty comments
    // body weight, calibration, count, time stamp
    EXPECT_EQ(bytes.size(), 31u + 4 + 20 + 4 + 4);
    // Offset 43 is 31 + 4 + 8, the third int32 of the calibration.
    EXPECT_EQ(bytes.substr(43, 4), le32(10)); // testTime of the default calibration
}

TEST_F(MeasurementFile, AttemptBlockSizes)
{
    ws->record.attemptCount = 0;
    const std::size_t empty = encodeMeasurementFile(ws->record, ws->subjectDetails).size();
    ws->record.attemptCount = 1;
    ws->record.sampleCount[0] = 10000;
    // A block is a 4-byte count plus 8 bytes per pair, and count n holds n + 1 pairs: 4 + 10001 ×
    // 8 = 80012, while count 0 gives 4 + 8 = 12.
    EXPECT_EQ(encodeMeasurementFile(ws->record, ws->subjectDetails).size() - empty, 80012u);
    ws->record.sampleCount[0] = 0;
    EXPECT_EQ(encodeMeasurementFile(ws->record, ws->subjectDetails).size() - empty, 12u);
}

TEST_F(MeasurementFile, CountedStringPrefixes)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Lengths sit on each side of the points where the prefix grows from one byte to three and
    // from three to seven; each name must also read back equal.
    const Case cases[] = {
        { 254, "\xFE" },
        { 255, std::string("\xFF\xFF\x00", 3) },
        { 300, "\xFF\x2C\x01" },
        { 65533, "\xFF\xFD\xFF" },
        { 65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7) },
    };
    // With no attempts the files stay small and only the name differs between cases.
    ws->record.attemptCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ws->subjectDetails.name = std::string(c.length, 'n');
        const std::string bytes = encodeMeasurementFile(ws->record, ws->subjectDetails);
        EXPECT_EQ(bytes.substr(12, c.prefix.size()), c.prefix);

        writeBytes(dir / "s.qvd", bytes);
        auto back = std::make_unique<Workspace>();
        ASSERT_TRUE(readMeasurementFile(dir / "s.qvd", *back, reporter));
        EXPECT_EQ(back->subjectDetails.name, ws->subjectDetails.name);
    }
}

// A test prepared but not started holds -1 attempts: saved, it is a file of
// no attempts, which reads back.
TEST_F(MeasurementFile, PreparedTestSavesAsNoAttempts)
{
    formulaMeasurement(2, 10, 1).fill(*ws);
    ws->record.attemptCount = -1;
    ASSERT_TRUE(writeMeasurementFile(dir / "p.qvd", *ws, reporter));
    auto back = std::make_unique<Workspace>();
    ASSERT_TRUE(readMeasurementFile(dir / "p.qvd", *back, reporter));
    // The -1 is saved as 0 attempts, and the reader returns it as is without any message.
    EXPECT_EQ(back->record.attemptCount.load(), 0);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(MeasurementFile, RoundTripOfTenAttempts)
{
    // Ten attempts of 60999 samples, with an empty block (count 0) and a block of no pairs (count
    // -1) among them.
    formulaMeasurement(10, 60999, 1).fill(*ws);
    ws->record.sampleCount[4] = 0;
    ws->record.sampleCount[7] = -1;
    ws->subjectDetails.name = "Ján Kováč";
    // dataSaved starts at 0, so the write setting it to 1 is visible.
    ws->record.dataSaved = 0;
    ASSERT_TRUE(writeMeasurementFile(dir / "m.qvd", *ws, reporter));
    EXPECT_EQ(ws->record.dataSaved, 1);
    EXPECT_TRUE(reporter.messages.empty());

    auto back = std::make_unique<Workspace>();
    // The file does not carry these values: age must survive the read, while repetitionCount is
    // reset to 0 and dataSaved set to 1.
    back->subjectDetails.age = 41;
    back->record.repetitionCount = 3;
    back->record.dataSaved = 0;
    ASSERT_TRUE(readMeasurementFile(dir / "m.qvd", *back, reporter));
    EXPECT_TRUE(reporter.messages.empty());

    SubjectDetails expected = ws->subjectDetails;
    expected.age = 41; // the file has no age
    EXPECT_EQ(back->subjectDetails, expected);
    const MeasurementRecord& a = ws->record;
    const MeasurementRecord& b = back->record;
    EXPECT_EQ(b.testCalibration, a.testCalibration);
    EXPECT_EQ(b.bodyWeight, a.bodyWeight);
    EXPECT_EQ(b.testDateTime, a.testDateTime);
    EXPECT_EQ(b.attemptCount.load(), 10);
    EXPECT_EQ(b.sampleCount, a.sampleCount);
    EXPECT_EQ(b.repetitionCount, 0);
    EXPECT_EQ(b.resultsReady, 1);
    EXPECT_EQ(b.dataSaved, 1);
    for (int s = 0; s < 10; ++s)
        for (int32_t j = 0; j <= a.sampleCount[s]; ++j) {
            ASSERT_EQ(b.samples.force(s)[j], a.samples.force(s)[j]) << s << ':' << j;
            ASSERT_EQ(b.samples.speed(s)[j], a.samples.speed(s)[j]) << s << ':' << j;
        }
}

TEST_F(MeasurementFile, ReadKeepsSlotsBeyondTheFile)
{
    formulaMeasurement(2, 100, 1).fill(*ws);
    ASSERT_TRUE(writeMeasurementFile(dir / "m.qvd", *ws, reporter));

    auto held = std::make_unique<Workspace>();
    formulaMeasurement(5, 200, 2).fill(*held);
    // A two-attempt file read into a five-attempt workspace replaces only the first two attempts.
    ASSERT_TRUE(readMeasurementFile(dir / "m.qvd", *held, reporter));
    EXPECT_EQ(held->record.attemptCount.load(), 2);
    EXPECT_EQ(held->record.sampleCount[0], 100);
    // Slot 3 lies past the file's attempts, so its count and samples stay as held was filled.
    EXPECT_EQ(held->record.sampleCount[3], 197);
    EXPECT_EQ(held->record.samples.force(3)[7], (2 * 7 + 3 * 131 + 7 * 17) % 4096 - 148);
    // past the attempt's last pair, the slot keeps what it held
    EXPECT_EQ(held->record.samples.force(0)[150], (2 * 7 + 150 * 17) % 4096 - 148);
}

TEST_F(MeasurementFile, WideAndLegacyNames)
{
    struct Case {
        const char* what;
        std::string prefixedName;
        std::string expected;
    };
    // The cases cover a 16-bit string behind a marker prefix, with short and long lengths, a
    // surrogate pair and a lone surrogate; bytes in the default legacy code page; and a name
    // already in UTF-8. Each case gives the text it must become.
    const Case cases[] = {
        { "16-bit string", std::string("\xFF\xFE\xFF\x03\xC1\x00\x62\x00\x63\x00", 10), "Ábc" },
        { "16-bit string, long prefix, surrogate pair",
            std::string("\xFF\xFE\xFF\xFF\x03\x00\x3D\xD8\x00\xDE\x41\x00", 12), "😀A" },
        { "16-bit string, lone surrogate", std::string("\xFF\xFE\xFF\x01\x00\xD8", 6),
            "\xEF\xBF\xBD" },
        { "windows-1250", "\x09J\xE1n Kov\xE1\xE8", "Ján Kováč" },
        { "windows-1250 with S caron", "\x05\x8Akoda", "Škoda" },
        { "UTF-8 kept as is", "\x0CJ\xC3\xA1n Kov\xC3\xA1\xC4\x8D", "Ján Kováč" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero attempts and time stamp 5 follow the name, so reading back height 180 and stamp 5
        // shows the name used exactly its own bytes.
        writeBytes(dir / "n.qvd", fileHead(c.prefixedName, 0) + le32(5));
        auto back = std::make_unique<Workspace>();
        ASSERT_TRUE(readMeasurementFile(dir / "n.qvd", *back, reporter));
        EXPECT_EQ(back->subjectDetails.name, c.expected);
        EXPECT_EQ(back->subjectDetails.height, 180);
        EXPECT_EQ(back->record.testDateTime, 5);
    }
    // Bad code units are replaced in the text, not reported, so no message is expected.
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(MeasurementFile, LegacyCodePageIsASetting)
{
    // The code page is a parameter, so one byte decodes differently; an undefined byte or an
    // unknown code page becomes the same three-byte replacement sequence, while the ASCII around
    // it passes through.
    EXPECT_EQ(decodeLegacyText("\xE8", "windows-1250"), "č");
    EXPECT_EQ(decodeLegacyText("\xE8", "windows-1252"), "è");
    // a byte the code page leaves undefined, and an unknown code page
    EXPECT_EQ(decodeLegacyText("a\x98z", "windows-1250"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(decodeLegacyText("a\xE8", "no-such-code-page"), "a\xEF\xBF\xBD");

    writeBytes(dir / "n.qvd", fileHead("\x01\xE8", 0) + le32(5));
    // A reader built with a code page uses it instead of the default, which decodes the byte as
    // windows-1250.
    MeasurementFileReader reader("windows-1252");
    ASSERT_TRUE(reader.read(dir / "n.qvd", *ws, reporter));
    EXPECT_EQ(ws->subjectDetails.name, "è");
}

TEST_F(MeasurementFile, ReaderIsReusable)
{
    // One reader serves several files in turn; a smaller file read after a larger one must leave
    // no stale attempt count or name.
    MeasurementFileReader reader;
    formulaMeasurement(3, 500, 1).fill(*ws);
    ASSERT_TRUE(writeMeasurementFile(dir / "big.qvd", *ws, reporter));
    formulaMeasurement(1, 10, 2).fill(*ws);
    ASSERT_TRUE(writeMeasurementFile(dir / "small.qvd", *ws, reporter));

    auto back = std::make_unique<Workspace>();
    ASSERT_TRUE(reader.read(dir / "big.qvd", *back, reporter));
    EXPECT_EQ(back->record.attemptCount.load(), 3);
    ASSERT_TRUE(reader.read(dir / "small.qvd", *back, reporter));
    EXPECT_EQ(back->record.attemptCount.load(), 1);
    EXPECT_EQ(back->subjectDetails.name, "Subject 2");
    const uint64_t generation = back->record.generation;
    ASSERT_TRUE(reader.read(dir / "big.qvd", *back, reporter));
    EXPECT_EQ(back->record.sampleCount[2], 498);
    // Every accepted file is a new picture to draw, even the same file again.
    EXPECT_EQ(back->record.generation, generation + 1);
}

TEST_F(MeasurementFile, SaveFailures)
{
    formulaMeasurement(1, 10, 1).fill(*ws);
    ws->record.dataSaved = 0;
    // A missing folder and a path that is a directory both fail, each with one message, and
    // dataSaved stays 0, so the measurement still counts as unsaved.
    EXPECT_FALSE(writeMeasurementFile(dir / "missing" / "m.qvd", *ws, reporter));
    EXPECT_FALSE(writeMeasurementFile(dir.path(), *ws, reporter));
    EXPECT_EQ(
        reporter.messages, (std::vector<std::string> { "File Save Error", "File Save Error" }));
    EXPECT_EQ(ws->record.dataSaved, 0);
}

TEST_F(MeasurementFile, FailedWriteKeepsTheOlderFile)
{
    formulaMeasurement(1, 10, 1).fill(*ws);
    ASSERT_TRUE(writeMeasurementFile(dir / "m.qvd", *ws, reporter));
    const std::string older = readAll(dir / "m.qvd");

    // A file size limit makes the write fail once the file exists, as a
    // full disk would.
    formulaMeasurement(3, 5000, 2).fill(*ws);
    ws->record.dataSaved = 0;
    // The old limit is saved first and restored right after the write, before any assertion can
    // end the test early and leave the limit lowered.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is far below three attempts of 5000 samples at 8 bytes a pair, while the older
    // one-attempt file is much smaller.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeMeasurementFile(dir / "m.qvd", *ws, reporter);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(reporter.messages,
        std::vector<std::string> { "Disk full while accessing " + (dir / "m.qvd").string() + "." });
    EXPECT_EQ(ws->record.dataSaved, 0);
    // The older file is intact byte for byte, and the folder holds only it, so no partial file
    // remains.
    EXPECT_EQ(readAll(dir / "m.qvd"), older);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(MeasurementFile, SaveReplacesTheOldFileWhole)
{
    formulaMeasurement(2, 100, 1).fill(*ws);
    ASSERT_TRUE(writeMeasurementFile(dir / "m.cv2", *ws, reporter));
    formulaMeasurement(1, 5, 2).fill(*ws);
    ws->record.attemptCount = 1;
    ASSERT_TRUE(writeMeasurementFile(dir / "m.cv2", *ws, reporter));
    // The second save has fewer attempts; matching its fresh encoding exactly shows that no tail
    // of the longer file survived.
    EXPECT_EQ(readAll(dir / "m.cv2"), encodeMeasurementFile(ws->record, ws->subjectDetails));
    // no temporary files are left beside it
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Four stations save under one name in the same dated folder at once:
// exactly one file is made, whole, and the others are told the name is
// taken; the name proposed next is free.
TEST_F(MeasurementFile, OneNameSavedByFourStationsAtOnceKeepsOneWholeFile)
{
    constexpr int kStations = 4;
    const std::filesystem::path path = dir / "Test.cv2";
    // A pipe acts as a start gate. Each child blocks reading it until every write end is closed;
    // the parent closes its ends after forking, and that end of file releases all the children at
    // once.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> stations;
    for (int s = 0; s < kStations; ++s) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child first closes its own copy of the write end, since while any copy stays open
        // the gate never reaches end of file.
        if (child == 0) {
            ::close(start[1]);
            formulaMeasurement(2, 100, s + 1).fill(*ws);
            // Each station saves different samples, seed s + 1, so the file left behind shows
            // whole bytes from one winner. _exit skips the test framework's teardown in the child,
            // and the exit status carries the NewFileSave result.
            char go = 0;
            (void)!::read(start[0], &go, 1); // released all together
            ::_exit(static_cast<int>(writeNewMeasurementFile(path, *ws, reporter)));
        }
        stations.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    std::map<int, int> outcomes;
    for (const pid_t child : stations) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ++outcomes[WEXITSTATUS(status)];
    }
    // Exactly one station creates the name; the rest get NameTaken rather than overwriting it.
    EXPECT_EQ(outcomes[int(NewFileSave::Saved)], 1);
    EXPECT_EQ(outcomes[int(NewFileSave::NameTaken)], kStations - 1);
    std::vector<std::string> versions;
    for (int s = 0; s < kStations; ++s) {
        formulaMeasurement(2, 100, s + 1).fill(*ws);
        versions.push_back(encodeMeasurementFile(ws->record, ws->subjectDetails));
    }
    // The file must equal one station's full encoding, not a mix of several.
    EXPECT_NE(std::find(versions.begin(), versions.end(), readAll(path)), versions.end());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // nextFreeName adds " (2)", and moves on to " (3)" once that name exists.
    EXPECT_EQ(nextFreeName(path), dir / "Test (2).cv2");
    writeBytes(dir / "Test (2).cv2", "another station's");
    EXPECT_EQ(nextFreeName(path), dir / "Test (3).cv2");
    // An existing file is refused even within one process: its bytes stay and nothing is reported.
    EXPECT_EQ(writeNewMeasurementFile(dir / "Test (2).cv2", *ws, reporter), NewFileSave::NameTaken);
    EXPECT_EQ(readAll(dir / "Test (2).cv2"), "another station's");
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(MeasurementFile, SaveOverALinkReplacesTheLinkNotTheFileItNames)
{
    // a link on a share may name anything, even another folder's measurement
    std::filesystem::create_directory(dir / "store");
    std::ofstream(dir / "store" / "m.qvd") << "old";
    std::filesystem::create_symlink(dir / "store" / "m.qvd", dir / "link.qvd");
    // Saving through a symlink replaces the link itself with a regular file holding the new bytes.
    ASSERT_TRUE(writeMeasurementFile(dir / "link.qvd", *ws, reporter));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.qvd"));
    EXPECT_EQ(readAll(dir / "link.qvd"), encodeMeasurementFile(ws->record, ws->subjectDetails));
    EXPECT_EQ(readAll(dir / "store" / "m.qvd"), "old");
}

TEST_F(MeasurementFile, WriterKeepsCountsReadable)
{
    // Counts outside the readable range are clamped when written: -5 becomes -1 (no pairs) and
    // 61000 becomes 60999, the values the reader accepts.
    ws->record.attemptCount = 2;
    ws->record.sampleCount[0] = -5;
    ws->record.sampleCount[1] = 61000;
    ASSERT_TRUE(writeMeasurementFile(dir / "m.qvd", *ws, reporter));
    auto back = std::make_unique<Workspace>();
    ASSERT_TRUE(readMeasurementFile(dir / "m.qvd", *back, reporter));
    EXPECT_EQ(back->record.sampleCount[0], -1);
    EXPECT_EQ(back->record.sampleCount[1], 60999);
}

TEST_F(MeasurementFile, OpenFailures)
{
    // A failed open must not count as a new picture, so generation stays the same.
    const uint64_t generation = ws->record.generation;
    EXPECT_FALSE(readMeasurementFile(dir / "none.qvd", *ws, reporter));
    // A directory path fails like a missing file, with the same message.
    EXPECT_FALSE(readMeasurementFile(dir.path(), *ws, reporter));
    EXPECT_EQ(ws->record.generation, generation);
    EXPECT_EQ(reporter.messages,
        (std::vector<std::string> { "Error opening file", "Error opening file" }));
}
