/*
 * Tests the per-folder history cache through readHistory. A fixture writes one synthetic
 * measurement, reads it with a cache path, and compares the powers of reads with and without the
 * cache. falsifyCache plants figures the file cannot give, so a later read that shows the true
 * figures proves the file was read again. Parameterised suites each apply one change to the file
 * or to the detection settings, or put something other than a cache file in its place. The other
 * tests check one cache file per test-day folder and an exact encode-decode round trip.
 */
#include "support/Season.h"

#include "core/CollectingReporter.h"
#include "results/MeasurementFile.h"

#include "analysis/HistoryCache.h"
#include "analysis/HistoryTable.h"
#include "analysis/SubjectHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace qv::analysis;

namespace {

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void overwrite(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The power of each row: what tells the old file from the new one.
std::vector<std::string> powers(const History& history)
{
    std::vector<std::string> cells;
    for (const HistoryRow& row : history.rows)
        cells.push_back(historyCells(row)[5]);
    return cells;
}

struct CacheFixture : ::testing::Test {
    Season reg;
    fs::path file;
    fs::path cache;
    HistoryOptions options;

    void SetUp() override
    {
        file = reg.write("2026_09_01", "test1.qvd", season2026::kFirstDay,
            syntheticMeasurement(season2026::attempts(2, 450)));
        cache = reg.root() / "user/history-cache";
        options.cachePath = cache;
    }

    History read() const { return readHistory(std::vector<fs::path> { file }, options); }
    // The file read as it is now, without the cache.
    History readAfresh() const
    {
        HistoryOptions fresh = options;
        // An empty cachePath turns the cache off, so this read shows only what the file holds now.
        fresh.cachePath.clear();
        return readHistory(std::vector<fs::path> { file }, fresh);
    }
    fs::path cacheFile() const { return historyCacheFile(cache, file.parent_path()); }

    // A whole cache whose figures the file does not give: what a read shows
    // then came from the cache.
    void falsifyCache() const
    {
        // Decoding and encoding again with the fixture's detection settings keeps the planted
        // cache matching them; exactly one entry is expected, for the one file.
        auto entries = decodeHistoryCache(contents(cacheFile()), options.detection);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), 1u);
        for (AttemptSummary& attempt : entries->begin()->second.summary.attempts)
            for (float& value : attempt.result)
                value += 100.0f;
        overwrite(cacheFile(), encodeHistoryCache(*entries, options.detection));
    }

    // The same size, other numbers: only the cache can still give the old ones.
    void replaceKeepingStamp() const
    {
        const auto modified = fs::last_write_time(file);
        const auto size = fs::file_size(file);
        auto attempts = season2026::attempts(2, 450);
        for (SyntheticAttempt& attempt : attempts)
            attempt.baseline += 80.0;
        syntheticMeasurement(attempts, season2026::kFirstDay).write(file);
        // Shifting every baseline by 80 changes the numbers but not the encoded length, as the
        // assertion confirms; the old modification time is then put back, so size and time match
        // the cached entry.
        ASSERT_EQ(fs::file_size(file), size);
        fs::last_write_time(file, modified);
    }
};

TEST_F(CacheFixture, AFileKeepingItsStampIsNotReadAgain)
{
    const History first = read();
    ASSERT_TRUE(fs::exists(cacheFile()));
    EXPECT_TRUE(first.cacheError.empty());
    falsifyCache();
    // The planted figures show, so the unchanged file was not read again; the read without cache
    // shows the file itself is unchanged.
    EXPECT_NE(powers(read()), powers(first));
    EXPECT_EQ(powers(readAfresh()), powers(first));
}

struct Change {
    const char* name;
    std::function<void(CacheFixture&)> apply;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class CacheInvalidation : public CacheFixture, public ::testing::WithParamInterface<Change> { };

TEST_P(CacheInvalidation, TheFileIsReadAgain)
{
    const History first = read();
    // The planted figures must show before the change, or the equality below would prove nothing.
    falsifyCache();
    ASSERT_NE(powers(read()), powers(first));

    GetParam().apply(*this);
    const History fresh = readAfresh();
    const History cached = read();
    // Matching the read without cache means the change made the file be read again instead of the
    // planted figures being returned.
    EXPECT_EQ(powers(cached), powers(fresh));
    EXPECT_EQ(cached.unreadable.size(), fresh.unreadable.size());
}

const Change kChanges[] = {
    { "newer",
        [](CacheFixture& f) {
            fs::last_write_time(f.file, fs::last_write_time(f.file) + std::chrono::seconds(2));
        } },
    { "longer",
        [](CacheFixture& f) { std::ofstream(f.file, std::ios::binary | std::ios::app) << '\0'; } },
    { "other_levels", [](CacheFixture& f) { f.options.detection.enterLevel = 45.0; } },
    // other numbers in a file of the same size and modification time: saved
    // anew (a new inode), or copied over in place (cp -p, rsync -t: the same
    // inode, a new change time), also a damaged copy
    { "replaced_keeping_size_and_time", [](CacheFixture& f) { f.replaceKeepingStamp(); } },
    { "copied_over_keeping_size_and_time",
        [](CacheFixture& f) {
            const auto modified = fs::last_write_time(f.file);
            std::string bytes = contents(f.file);
            // One bit near the end is flipped and the file rewritten through the same inode: size
            // and modification time stay, only the change time moves.
            bytes[bytes.size() - 40] ^= 0x10;
            overwrite(f.file, bytes);
            fs::last_write_time(f.file, modified);
        } },
    { "damaged_copy_keeping_size_and_time",
        [](CacheFixture& f) {
            const auto modified = fs::last_write_time(f.file);
            std::string bytes = contents(f.file);
            // With byte 1 overwritten the file may no longer read as a measurement, so the counts
            // of unreadable files must also match the read without cache.
            bytes[1] = 'q';
            overwrite(f.file, bytes);
            fs::last_write_time(f.file, modified);
        } },
};

INSTANTIATE_TEST_SUITE_P(HistoryCache, CacheInvalidation, ::testing::ValuesIn(kChanges),
    [](const auto& info) { return std::string(info.param.name); });

// What other programs, scripts and damaged disks leave in a cache file's
// place: the history is read as without a cache, nothing is waited on or
// read whole, and nothing outside the cache folder is written.
struct ForeignCache {
    const char* name;
    std::function<void(const fs::path& cacheFile, const fs::path& measurement)> make;
    bool kept; // whether the results can be kept in its place afterwards
};

void PrintTo(const ForeignCache& foreign, std::ostream* out)
{
    *out << foreign.name;
}

class CacheInPlace : public CacheFixture, public ::testing::WithParamInterface<ForeignCache> { };

TEST_P(CacheInPlace, IsNeitherTrustedNorFollowed)
{
    const History fresh = readAfresh();
    fs::create_directories(cache);
    // The read without cache comes before the foreign object is made and the measurement's bytes
    // after it, so a write through a link to the measurement would show.
    GetParam().make(cacheFile(), file);
    const std::string measurement = contents(file);

    const History history = read();
    EXPECT_EQ(powers(history), powers(fresh));
    EXPECT_TRUE(history.unreadable.empty());
    // kept says whether the reader can put a regular cache file in the object's place; cacheError
    // is empty exactly then.
    EXPECT_EQ(history.cacheError.empty(), GetParam().kept) << history.cacheError;
    EXPECT_EQ(contents(file), measurement);
    if (GetParam().kept) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cacheFile())));
        // The cache left behind must be a regular file rather than the link it replaced, and
        // small, so no copy of /dev/zero's bytes or of the sparse file's length went into it.
        EXPECT_LT(fs::file_size(cacheFile()), 65536u);
        EXPECT_EQ(powers(read()), powers(fresh));
    }
}

const ForeignCache kForeignCaches[] = {
    { "folder", [](const fs::path& c, const fs::path&) { fs::create_directory(c); }, false },
    { "fifo", [](const fs::path& c, const fs::path&) { ::mkfifo(c.c_str(), 0600); }, false },
    { "link_to_dev_zero",
        [](const fs::path& c, const fs::path&) { fs::create_symlink("/dev/zero", c); }, true },
    { "link_to_the_measurement",
        [](const fs::path& c, const fs::path& m) { fs::create_symlink(m, c); }, true },
    { "link_to_nothing",
        [](const fs::path& c, const fs::path&) { fs::create_symlink(c.string() + ".gone", c); },
        true },
    { "sparse_8_GB",
        [](const fs::path& c, const fs::path&) {
            // A cache header line, then a hole up to 8 GiB: resize_file makes it sparse, so it
            // takes little disk space but would take long to read whole.
            overwrite(c, "Quorvalenta history cache 2\n");
            fs::resize_file(c, std::uintmax_t { 8 } << 30);
        },
        true },
};

INSTANTIATE_TEST_SUITE_P(HistoryCache, CacheInPlace, ::testing::ValuesIn(kForeignCaches),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryCacheFile, EachTestDayHasItsOwnFile)
{
    Season reg;
    season2026::fill(reg);
    const fs::path cache = reg.root() / "user/history-cache";
    const auto files = historyFiles(reg.subject());
    // One readHistory over all the season's files must leave exactly one cache file per day
    // folder, the three listed below.
    readHistory(files, { .cachePath = cache });
    const fs::path days = reg.subject() / "QUORVALENTA";
    std::vector<fs::path> expected;
    for (const char* day : { "2026_09_01", "2026_10_15", "2026_11_20" })
        expected.push_back(historyCacheFile(cache, days / day));
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(cache))
        kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);

    // Another day's results stay as they were when one day's file changes.
    const std::string second = contents(historyCacheFile(cache, days / "2026_10_15"));
    const std::string first = contents(historyCacheFile(cache, days / "2026_09_01"));
    syntheticMeasurement(season2026::attempts(2, 470), season2026::kFirstDay)
        .write(days / "2026_09_01/test1.qvd");
    // Day one's measurement is rewritten and day two's power.CV2 removed; day one's cache file
    // must change while day two's stays byte for byte the same.
    fs::remove(days / "2026_10_15/power.CV2");
    readHistory(files, { .cachePath = cache });
    EXPECT_NE(contents(historyCacheFile(cache, days / "2026_09_01")), first);
    EXPECT_EQ(contents(historyCacheFile(cache, days / "2026_10_15")), second);
}

TEST(HistoryCacheFile, KeepsEveryFigureExactly)
{
    MeasurementSummary summary;
    // A negative time, a tiny negative double, negative zero, a third, and a name holding a space
    // and a newline test whether the encoding keeps every value exactly.
    summary.testDateTime = -5;
    AttemptSummary attempt;
    attempt.result = { 712.345678f, 18.0f, 0.1f };
    attempt.pushes.wholePushes = 12;
    attempt.pushes.strokeRate = 1.0 / 3.0;
    attempt.pushes.mean[2] = -1e-300;
    attempt.pushes.variation[8] = 123456789.125;
    attempt.pushes.impulseBalance = -0.0;
    summary.attempts = { attempt, AttemptSummary {} };
    const CachedMeasurements entries { { "/data/a b\nc.qvd", { { 123, -7, 98765, -3 }, summary } },
        { "/data/empty.qvd", { { 0, 0 }, {} } } };

    const auto decoded = decodeHistoryCache(encodeHistoryCache(entries, {}), {});
    ASSERT_TRUE(decoded);
    // Encoding the decoded entries must give the same bytes; single fields are then compared
    // exactly, with no tolerance.
    EXPECT_EQ(encodeHistoryCache(*decoded, {}), encodeHistoryCache(entries, {}));
    const AttemptSummary& back = decoded->at("/data/a b\nc.qvd").summary.attempts[0];
    EXPECT_EQ(back.result, attempt.result);
    EXPECT_EQ(back.pushes.strokeRate, attempt.pushes.strokeRate);
    EXPECT_EQ(back.pushes.mean, attempt.pushes.mean);
    EXPECT_EQ(back.pushes.variation, attempt.pushes.variation);
    EXPECT_FALSE(back.pushes.peakTrend);
}

} // namespace
