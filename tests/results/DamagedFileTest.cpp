#include "Fingerprint.h"
#include "core/CollectingReporter.h"
#include "core/TempDir.h"
#include "support/MeasurementShapes.h"

#include "results/MeasurementFile.h"

#include "core/ByteOrder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qv::core;
using namespace qv::results;

namespace {

// A held measurement, and a small file of another one to damage.
class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto source = std::make_unique<Workspace>();
        formulaMeasurement(2, 3, 5).fill(*source);
        source->subjectDetails.name = "Ab";
        source->subjectDetails.comment1.clear();
        source->subjectDetails.comment3.clear();
        good = encodeMeasurementFile(source->record, source->subjectDetails);
        formulaMeasurement(4, 50, 9).fill(*ws);
        ws->record.dataSaved = 0;
        ws->record.repetitionCount = 2;
    }

    // Reads `bytes` from a file; returns the one message reported.
    std::string readRefused(const std::string& bytes)
    {
        {
            std::ofstream(path, std::ios::binary) << bytes;
        }
        reporter.messages.clear();
        EXPECT_FALSE(reader.read(path, *ws, reporter));
        EXPECT_EQ(reporter.messages.size(), 1u);
        return reporter.messages.empty() ? std::string() : reporter.messages.front();
    }

    std::string withInt(std::size_t offset, int32_t v) const
    {
        std::string bytes = good;
        putInt32(reinterpret_cast<unsigned char*>(bytes.data()) + offset, v);
        return bytes;
    }

    TempDir dir;
    std::filesystem::path path = dir / "damaged.qvd";
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    CollectingReporter reporter;
    MeasurementFileReader reader;
    std::string good;

    // Layout of `good`: tag 12, name 3, three int32 12, three empty
    // comments 3, body weight 4, calibration 20, then the attempt count.
    static constexpr std::size_t kAttemptCountAt = 12 + 3 + 12 + 3 + 4 + 20;
    static constexpr std::size_t kFirstBlockAt = kAttemptCountAt + 4;
    static constexpr std::size_t kSecondBlockAt = kFirstBlockAt + 4 + 8 * 4;
};

} // namespace

TEST_F(DamagedFile, EveryTruncationIsPastItsEndAndChangesNothing)
{
    const Fingerprint before(*ws);
    const std::string pastEnd = "An attempt was made to access " + path.string() + " past its end.";
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(readRefused(good.substr(0, size)), pastEnd);
        ASSERT_TRUE(Fingerprint(*ws) == before);
    }
    // the whole file is accepted
    std::ofstream(path, std::ios::binary) << good;
    EXPECT_TRUE(reader.read(path, *ws, reporter));
    EXPECT_EQ(ws->record.attemptCount.load(), 2);
}

TEST_F(DamagedFile, CountsThatDoNotFitTheBytesAreIncompatible)
{
    // A first sample count set to 0 or -1 leaves the first attempt's other
    // pairs to be taken for the second attempt and the time stamp; what
    // betrays the damage is the bytes left after that stamp.
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        { "bytes after the time stamp", good + "tail" },
        { "one byte after the time stamp", good + std::string(1, '\0') },
        { "first sample count 0", withInt(kFirstBlockAt, 0) },
        { "first sample count -1", withInt(kFirstBlockAt, -1) },
        { "second sample count 0", withInt(kSecondBlockAt, 0) },
        { "attempt count 1 of 2", withInt(kAttemptCountAt, 1) },
        { "attempt count 0 of 2", withInt(kAttemptCountAt, 0) },
    };
    const Fingerprint before(*ws);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readRefused(c.bytes), "Incompatible data");
        ASSERT_TRUE(Fingerprint(*ws) == before);
    }
}

TEST_F(DamagedFile, FileLargerThanAnyMeasurementIsRefusedUnread)
{
    // a valid file padded to 10 GB without taking the disk space: refused
    // from its size (reading it would take minutes)
    std::ofstream(path, std::ios::binary) << good;
    std::filesystem::resize_file(path, std::uintmax_t { 10 } << 30);
    const Fingerprint before(*ws);
    reporter.messages.clear();
    EXPECT_FALSE(reader.read(path, *ws, reporter));
    EXPECT_EQ(reporter.messages, std::vector<std::string> { "Incompatible data" });
    EXPECT_TRUE(Fingerprint(*ws) == before);
}

TEST_F(DamagedFile, BadTagsAndCountsAreIncompatible)
{
    // the comment strings are empty, so fields sit at fixed places
    ASSERT_EQ(getInt32(reinterpret_cast<const unsigned char*>(good.data()) + kAttemptCountAt), 2);
    ASSERT_EQ(getInt32(reinterpret_cast<const unsigned char*>(good.data()) + kFirstBlockAt), 3);
    ASSERT_EQ(getInt32(reinterpret_cast<const unsigned char*>(good.data()) + kSecondBlockAt), 2);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        { "other tag", "\x0BQuorvalentx" + good.substr(12) },
        { "wrong case", "\x0Bquorvalenta" + good.substr(12) },
        { "longer tag", "\x0CQuorvalenta!" + good.substr(12) },
        { "shorter tag, file ends", "\x05Quorv" },
        { "foreign file", "\x89PNG\r\n\x1A\n" },
        { "eleven attempts", withInt(kAttemptCountAt, 11) },
        { "attempt count -1", withInt(kAttemptCountAt, -1) },
        { "attempt count -2", withInt(kAttemptCountAt, -2) },
        { "attempt count minimum", withInt(kAttemptCountAt, INT32_MIN) },
        { "attempt count huge", withInt(kAttemptCountAt, 0x7FFFFFFF) },
        { "sample count -2", withInt(kFirstBlockAt, -2) },
        { "sample count 61000", withInt(kSecondBlockAt, 61000) },
        { "sample count minimum", withInt(kSecondBlockAt, INT32_MIN) },
    };
    const Fingerprint before(*ws);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readRefused(c.bytes), "Incompatible data");
        ASSERT_TRUE(Fingerprint(*ws) == before);
    }
}

TEST_F(DamagedFile, CountsAtTheirLimitsAreAccepted)
{
    // attempt count 0: no blocks, the time stamp follows
    std::string none
        = good.substr(0, kAttemptCountAt) + std::string(4, '\0') + good.substr(good.size() - 4);
    std::ofstream(path, std::ios::binary) << none;
    ASSERT_TRUE(reader.read(path, *ws, reporter));
    EXPECT_EQ(ws->record.attemptCount.load(), 0);
    EXPECT_EQ(ws->record.sampleCount[0], 50); // untouched slot

    // sample count -1: a block of no pairs
    std::string empty = withInt(kFirstBlockAt, -1);
    empty.erase(kFirstBlockAt + 4, 8 * 4);
    std::ofstream(path, std::ios::binary) << empty;
    ASSERT_TRUE(reader.read(path, *ws, reporter));
    EXPECT_EQ(ws->record.sampleCount[0], -1);
    EXPECT_EQ(ws->record.sampleCount[1], 2);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(DamagedFile, HugeLengthPrefixIsPastItsEnd)
{
    // a name claiming 4 GB: refused without trying to hold it
    const std::string bytes = "\x0BQuorvalenta" + std::string("\xFF\xFF\xFF\xFE\xFF\xFF\xFF", 7);
    EXPECT_EQ(
        readRefused(bytes), "An attempt was made to access " + path.string() + " past its end.");
}
