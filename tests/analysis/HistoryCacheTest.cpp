#include "HistoryRegister.h"

#include "analysis/HistoryCache.h"
#include "analysis/HistoryTable.h"
#include "analysis/SubjectHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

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
    HistoryRegister reg;
    fs::path file;
    fs::path cache;
    HistoryOptions options;

    void SetUp() override
    {
        file = reg.write("2026_09_01", "test1.qvd", HistoryRegister::kFirstDay,
            HistoryRegister::attempts(2, 450));
        cache = reg.dir() / "user/history-cache";
        options.cachePath = cache;
    }

    History read() const { return readHistory(std::vector<fs::path> { file }, options); }
    fs::path cacheFile() const { return historyCacheFile(cache, file.parent_path()); }

    // The same size, other numbers: only the cache can still give the old ones.
    void replaceKeepingStamp() const
    {
        const auto modified = fs::last_write_time(file);
        const auto size = fs::file_size(file);
        auto attempts = HistoryRegister::attempts(2, 450);
        for (SyntheticAttempt& attempt : attempts)
            attempt.baseline += 80.0;
        HistoryRegister::writeTo(file, HistoryRegister::kFirstDay, attempts);
        ASSERT_EQ(fs::file_size(file), size);
        fs::last_write_time(file, modified);
    }
};

TEST_F(CacheFixture, AFileKeepingItsStampIsNotReadAgain)
{
    const History first = read();
    ASSERT_TRUE(fs::exists(cacheFile()));
    EXPECT_TRUE(first.cacheError.empty());
    replaceKeepingStamp();
    EXPECT_EQ(powers(read()), powers(first));
    options.cachePath.clear();
    EXPECT_NE(powers(read()), powers(first));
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
    replaceKeepingStamp();
    const History fresh = readHistory(std::vector<fs::path> { file }, {});
    ASSERT_NE(powers(fresh), powers(first));

    GetParam().apply(*this);
    EXPECT_EQ(powers(read()), powers(fresh));
}

const Change kChanges[] = {
    { "newer",
        [](CacheFixture& f) {
            fs::last_write_time(f.file, fs::last_write_time(f.file) + std::chrono::seconds(2));
        } },
    { "longer",
        [](CacheFixture& f) { std::ofstream(f.file, std::ios::binary | std::ios::app) << '\0'; } },
    { "other_levels", [](CacheFixture& f) { f.options.detection.enterLevel = 45.0; } },
    { "cut_short",
        [](CacheFixture& f) {
            const std::string bytes = contents(f.cacheFile());
            overwrite(f.cacheFile(), bytes.substr(0, bytes.size() / 2));
        } },
    { "one_digit_changed",
        [](CacheFixture& f) {
            std::string bytes = contents(f.cacheFile());
            const auto digit = bytes.find_first_of("123456789", bytes.find("file "));
            bytes[digit] = bytes[digit] == '9' ? '8' : char(bytes[digit] + 1);
            overwrite(f.cacheFile(), bytes);
        } },
    { "garbage", [](CacheFixture& f) { overwrite(f.cacheFile(), std::string(300, '\xff')); } },
};

INSTANTIATE_TEST_SUITE_P(HistoryCache, CacheInvalidation, ::testing::ValuesIn(kChanges),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryCacheFile, EachTestDayHasItsOwnFile)
{
    HistoryRegister reg;
    reg.fill();
    const fs::path cache = reg.dir() / "user/history-cache";
    const auto files = historyFiles(reg.subject());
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
    std::ofstream(days / "2026_09_01/test1.qvd", std::ios::binary | std::ios::app) << '\0';
    fs::remove(days / "2026_10_15/power.CV2");
    readHistory(files, { .cachePath = cache });
    EXPECT_NE(contents(historyCacheFile(cache, days / "2026_09_01")), first);
    EXPECT_EQ(contents(historyCacheFile(cache, days / "2026_10_15")), second);
}

TEST(HistoryCacheFile, KeepsEveryFigureExactly)
{
    MeasurementSummary summary;
    summary.testDateTime = -5;
    AttemptSummary attempt;
    attempt.result = { 712.345678f, 18.0f, 0.1f };
    attempt.pushes.wholePushes = 12;
    attempt.pushes.strokeRate = 1.0 / 3.0;
    attempt.pushes.mean[2] = -1e-300;
    attempt.pushes.variation[8] = 123456789.125;
    attempt.pushes.impulseBalance = -0.0;
    summary.attempts = { attempt, AttemptSummary {} };
    const CachedMeasurements entries { { "/data/a b\nc.qvd", { { 123, -7 }, summary } },
        { "/data/empty.qvd", { { 0, 0 }, {} } } };

    const auto decoded = decodeHistoryCache(encodeHistoryCache(entries, {}), {});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(encodeHistoryCache(*decoded, {}), encodeHistoryCache(entries, {}));
    const AttemptSummary& back = decoded->at("/data/a b\nc.qvd").summary.attempts[0];
    EXPECT_EQ(back.result, attempt.result);
    EXPECT_EQ(back.pushes.strokeRate, attempt.pushes.strokeRate);
    EXPECT_EQ(back.pushes.mean, attempt.pushes.mean);
    EXPECT_EQ(back.pushes.variation, attempt.pushes.variation);
    EXPECT_FALSE(back.pushes.peakTrend);
}

} // namespace
