// Reads arbitrary bytes as a measurement file into a held measurement, from
// a file as the program reads one. A refused file must leave it exactly as
// it was; an accepted one must respect the record's limits, survive the
// reports built from it, and write back to a file that reads the same.
#include "core/CalibrationCheck.h"
#include "results/MeasurementFile.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"
#include "results/SpreadsheetExport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using qv::core::SampleStore;
using qv::core::Workspace;

// Counts reader messages; the entry point expects none for an accepted file and exactly one for a
// refused one.
struct NullReporter : qv::core::Reporter {
    int count = 0;
    void report(const std::string&) override { ++count; }
};

// Traps in every build mode, so any broken expectation becomes a crash the fuzzer records.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A sample value that depends only on its index, so a changed sample can be found by recomputing
// it instead of keeping a second copy of the store.
int32_t pattern(std::size_t i)
{
    return static_cast<int32_t>(i * 2654435761u);
}

// The held measurement before every input, and what it must still be.
struct Held {
    // Every input is read into ws; reread receives the re-encoded file so it can be compared with
    // ws.
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    std::unique_ptr<Workspace> reread = std::make_unique<Workspace>();
    qv::results::MeasurementFileReader reader;
    qv::results::MeasurementFileReader rereader;
    // Both are -1 until fileOf creates a memfd for each on first use; after that the same
    // descriptors serve every input.
    int file = -1;
    int again = -1;

    Held()
    {
        // The whole store is filled once; later, restoreSamples puts back only the pairs an
        // accepted file wrote.
        int32_t* p = ws->record.samples.data();
        for (std::size_t i = 0; i < SampleStore::kTotalLength; ++i)
            p[i] = pattern(i);
        resetFields();
    }

    // resultsReady, dataSaved and repetitionCount start away from the 1, 1 and 0 an accepted read
    // is checked for, so a read that reports success without storing is caught.
    void resetFields()
    {
        auto& r = ws->record;
        r.attemptCount = 3;
        r.sampleCount = { 100, 0, -1, 7, 7, 7, 7, 7, 7, 7 };
        r.testDateTime = 12345;
        r.testCalibration = { 148.0f, 1.0f, 10, 50, 1.0f };
        r.bodyWeight = 61.0f;
        r.resultsReady = 0;
        r.dataSaved = 0;
        r.repetitionCount = 4;
        ws->subjectDetails = { "held", 1, 30, 170, 60, "a", "b", "c" };
    }

    // Only a sample of the fields is compared: sampleCount at indices 0 and 9, and subjectDetails
    // at its first and last strings.
    bool fieldsUnchanged() const
    {
        const auto& r = ws->record;
        return r.attemptCount.load() == 3 && r.sampleCount[0] == 100 && r.sampleCount[9] == 7
            && r.testDateTime == 12345 && r.bodyWeight == 61.0f && r.resultsReady == 0
            && r.dataSaved == 0 && r.repetitionCount == 4 && ws->subjectDetails.name == "held"
            && ws->subjectDetails.comment3 == "c";
    }

    // Every 1021st sample, and the first and last of every channel.
    bool samplesUnchanged() const
    {
        const int32_t* p = ws->record.samples.data();
        // A stride of 1021 covers the whole store. Per slot, the loop adds the first and last
        // sample of the first channel, the first of the second, and the slot's last sample, where
        // an off-by-one write would land.
        for (std::size_t i = 0; i < SampleStore::kTotalLength; i += 1021)
            if (p[i] != pattern(i))
                return false;
        for (int slot = 0; slot < SampleStore::kSlots; ++slot) {
            const std::size_t base = std::size_t(slot) * SampleStore::kSlotLength;
            for (std::size_t k : { base, base + SampleStore::kChannelLength - 1,
                     base + SampleStore::kChannelLength, base + SampleStore::kSlotLength - 1 })
                if (p[k] != pattern(k))
                    return false;
        }
        return true;
    }

    // Puts back the pattern where an accepted file wrote its pairs.
    void restoreSamples(int32_t attempts)
    {
        // Reads sampleCount as the accepted file left it, so it must run before resetFields. For
        // each channel it restores the first n+2 entries, capped at the channel length; n = -1
        // restores index 0 only.
        int32_t* p = ws->record.samples.data();
        for (int32_t a = 0; a < attempts; ++a) {
            const int32_t n = ws->record.sampleCount[static_cast<std::size_t>(a)];
            for (std::size_t base : { std::size_t(a) * SampleStore::kSlotLength,
                     std::size_t(a) * SampleStore::kSlotLength + SampleStore::kChannelLength })
                for (std::size_t j = 0; j <= std::size_t(n + 1) && j < SampleStore::kChannelLength;
                     ++j)
                    p[base + j] = pattern(base + j);
        }
    }
};

// An in-memory file holding `bytes`, rewritten for every input; its path.
std::string fileOf(int& fd, const void* bytes, std::size_t size)
{
    // The memfd is created once; later calls truncate and rewrite from offset 0, so no bytes of a
    // longer earlier input remain. The /proc/self/fd path lets the reader open it by name like a
    // file on disk.
    if (fd < 0)
        fd = ::memfd_create("fuzz.qvd", 0);
    check(fd >= 0);
    check(::ftruncate(fd, 0) == 0);
    check(::pwrite(fd, bytes, size, 0) == static_cast<ssize_t>(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

Held& held()
{
    // Built on first call and never destroyed, so the held state carries over between inputs and
    // no destructor runs at exit.
    static auto* h = new Held;
    return *h;
}

void exerciseReports(Workspace& ws)
{
    auto& r = ws.record;
    qv::results::computeAttemptResults(r);
    // A calibration that cannot be right gives the reports no rows.
    const bool damaged = !qv::core::calibrationFault(r.testCalibration).empty();
    const auto summary = qv::results::attemptTableRows(r);
    // One summary row per attempt, none for a negative count, and none at all when the calibration
    // is damaged.
    check(summary.size()
        == (damaged ? 0u : static_cast<std::size_t>(std::max(r.attemptCount.load(), 0))));
    for (int32_t a = 0; a < std::max(r.attemptCount.load(), 0); ++a) {
        const auto rows = qv::results::intervalTableRows(r, a, 20000);
        const int32_t n = r.sampleCount[static_cast<std::size_t>(a)];
        // One row per started 20000 samples. Example: n = 20000 gives 19999/20000 + 1 = 1 row, n =
        // 20001 gives 2, and n of 0 or -1 gives none.
        check(rows.size()
            == (n <= 0 || damaged ? 0u : static_cast<std::size_t>((n - 1) / 20000 + 1)));
        const std::string text = qv::results::copyText(qv::results::kIntervalTable, rows);
        const std::string doc
            = qv::results::spreadsheetDocument(ws.subjectDetails.name, r.testDateTime, rows);
        check(!text.empty() && !doc.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Held& h = held();
    NullReporter reporter;
    // The read goes straight into the held workspace, so a refusal is checked against the pattern
    // and fields set up before it.
    const bool accepted = h.reader.read(fileOf(h.file, data, size), *h.ws, reporter);
    check(reporter.count == (accepted ? 0 : 1));

    if (!accepted) {
        check(h.fieldsUnchanged());
        check(h.samplesUnchanged());
        return 0;
    }

    auto& r = h.ws->record;
    const int32_t attempts = r.attemptCount.load();
    // Each sample count used must lie in [-1, kChannelLength).
    check(attempts >= 0 && attempts <= qv::core::kMaxAttempts);
    for (int32_t a = 0; a < attempts; ++a)
        check(r.sampleCount[static_cast<std::size_t>(a)] >= -1
            && r.sampleCount[static_cast<std::size_t>(a)] < SampleStore::kChannelLength);
    check(r.resultsReady == 1 && r.dataSaved == 1 && r.repetitionCount == 0);
    check(h.ws->subjectDetails.age == 30);

    // What the program writes of it reads back the same.
    const std::string bytes = qv::results::encodeMeasurementFile(r, h.ws->subjectDetails);
    // The re-encoded bytes go through a second descriptor into a second workspace, leaving ws
    // untouched for the comparisons below.
    check(h.rereader.read(fileOf(h.again, bytes.data(), bytes.size()), *h.reread, reporter));
    check(h.reread->subjectDetails.name == h.ws->subjectDetails.name);
    check(h.reread->record.attemptCount.load() == attempts);
    // Compared bytewise, so calibration floats must match bit for bit, including NaNs, which ==
    // would never find equal.
    check(
        std::memcmp(&h.reread->record.testCalibration, &r.testCalibration, sizeof r.testCalibration)
        == 0);
    for (int32_t a = 0; a < attempts; ++a) {
        const int32_t n = r.sampleCount[static_cast<std::size_t>(a)];
        check(h.reread->record.sampleCount[static_cast<std::size_t>(a)] == n);
        // n+1 samples per channel are compared, so a count of -1 compares nothing and 0 compares
        // one sample.
        check(std::memcmp(
                  h.reread->record.samples.force(a), r.samples.force(a), 4 * std::size_t(n + 1))
            == 0);
        check(std::memcmp(
                  h.reread->record.samples.speed(a), r.samples.speed(a), 4 * std::size_t(n + 1))
            == 0);
    }

    exerciseReports(*h.ws);

    // The samples are restored before resetFields overwrites the counts they depend on; the check
    // confirms the next input starts from the same state.
    h.restoreSamples(attempts);
    h.resetFields();
    check(h.samplesUnchanged());
    return 0;
}
