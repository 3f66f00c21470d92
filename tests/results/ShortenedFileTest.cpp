// A file that holds fewer bytes when read than when it was opened, as when
// it is cut short on a network share while the reader has it open. This
// program is linked with fstat wrapped, so a test can make an open file
// report more bytes than it holds.
#include "Fingerprint.h"
#include "core/CollectingReporter.h"
#include "core/TempDir.h"
#include "support/MeasurementShapes.h"

#include "results/MeasurementFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

extern "C" int __real_fstat(int fd, struct stat* info);

namespace {

off_t lostBytes = 0;
int wrappedCalls = 0;

} // namespace

extern "C" int __wrap_fstat(int fd, struct stat* info)
{
    const int result = __real_fstat(fd, info);
    if (result == 0 && lostBytes != 0 && S_ISREG(info->st_mode)) {
        info->st_size += lostBytes;
        ++wrappedCalls;
    }
    return result;
}

using namespace qv::core;
using namespace qv::results;

namespace {

class ShortenedFile : public ::testing::Test {
protected:
    void TearDown() override { lostBytes = 0; }

    // Reads the first `kept` bytes of `bytes` from a file that says it
    // holds them all; returns the messages.
    std::vector<std::string> readShortened(const std::string& bytes, std::size_t kept)
    {
        std::ofstream(path, std::ios::binary) << bytes.substr(0, kept);
        lostBytes = static_cast<off_t>(bytes.size() - kept);
        wrappedCalls = 0;
        reporter.messages.clear();
        EXPECT_FALSE(reader.read(path, *ws, reporter));
        EXPECT_EQ(wrappedCalls, 1);
        return reporter.messages;
    }

    TempDir dir;
    std::filesystem::path path = dir / "shortened.qvd";
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    CollectingReporter reporter;
    MeasurementFileReader reader;
    const std::vector<std::string> pastEnd { "An attempt was made to access " + path.string()
        + " past its end." };
};

} // namespace

TEST_F(ShortenedFile, EveryCutIsPastItsEndAndChangesNothing)
{
    auto source = std::make_unique<Workspace>();
    formulaMeasurement(2, 6, 5).fill(*source);
    const std::string good = encodeMeasurementFile(source->record, source->subjectDetails);
    formulaMeasurement(3, 40, 9).fill(*ws);
    const Fingerprint before(*ws);
    for (std::size_t kept = 0; kept < good.size(); ++kept) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(readShortened(good, kept), pastEnd);
        ASSERT_TRUE(Fingerprint(*ws) == before);
    }
}

// Ten attempts of nearly full slots cut inside their pairs, across and at
// the ends of the reader's chunks, and just before the time stamp.
TEST_F(ShortenedFile, LargeFileCutInsideItsPairsChangesNothing)
{
    auto source = std::make_unique<Workspace>();
    formulaMeasurement(kMaxAttempts, SampleStore::kChannelLength - 1, 4).fill(*source);
    const std::string large = encodeMeasurementFile(source->record, source->subjectDetails);
    formulaMeasurement(2, 100, 8).fill(*ws);
    const Fingerprint before(*ws);
    const std::size_t chunk = std::size_t { 512 } << 10;
    for (std::size_t kept : { chunk - 1, chunk, chunk + 3, 7 * chunk + 5, large.size() / 2,
             large.size() - 4, large.size() - 1 }) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(readShortened(large, kept), pastEnd);
        ASSERT_TRUE(Fingerprint(*ws) == before);
    }
    // the whole file is still accepted by the same reader
    std::ofstream(path, std::ios::binary) << large;
    EXPECT_TRUE(reader.read(path, *ws, reporter));
    EXPECT_EQ(ws->record.sampleCount, source->record.sampleCount);
    const int32_t last = source->record.sampleCount[kMaxAttempts - 1];
    EXPECT_EQ(ws->record.samples.speed(kMaxAttempts - 1)[last],
        source->record.samples.speed(kMaxAttempts - 1)[last]);
}
