/*
 * Checks the subject history end to end. historyFiles gathers a subject's measurement files, and
 * readHistory turns each readable file into one row per attempt. Each row is checked against the
 * same file read on its own through summaryCells, which builds the Summary's cells. The tests also
 * cover unreadable files with their reasons, progress and stopping, CSV and copy text under a
 * comma-decimal locale, and ofKind's filtering. Every test builds its own folder tree with Season,
 * filled by season2026::fill or a single synthetic file.
 */
#include "support/Season.h"

#include "core/CollectingReporter.h"
#include "results/MeasurementFile.h"

#include "analysis/AttemptPushes.h"
#include "analysis/HistoryTable.h"
#include "analysis/PushTable.h"
#include "analysis/SubjectHistory.h"

#include "results/CsvExport.h"
#include "results/NumericLocale.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>

#include <stop_token>

namespace fs = std::filesystem;
using namespace qv::analysis;

namespace {

// The Summary's cells of every attempt of `file`, as the companion's summary
// lists them: speed, power, force, then the pushes.
std::vector<std::vector<std::string>> summaryCells(
    const fs::path& file, const PushDetectionSettings& settings)
{
    // Reads the file apart from readHistory, so a history row is held against an independent read
    // of the same measurement.
    qv::core::Workspace workspace;
    CollectingReporter reporter;
    EXPECT_TRUE(qv::results::readMeasurementFile(file, workspace, reporter));
    // Runs before the table rows are taken, so the speed, power and force cells carry the computed
    // attempt results.
    qv::results::computeAttemptResults(workspace.record);
    const auto pushes = analyseMeasurement(workspace, settings);
    std::vector<std::vector<std::string>> all;
    const auto rows = qv::results::attemptTableRows(workspace.record);
    // pushes[a] is taken to line up with rows[a]: analyseMeasurement must give one entry per
    // attempt, in the record's order.
    for (std::size_t a = 0; a < rows.size(); ++a) {
        std::vector<std::string> cells;
        for (const std::string& text : rows[a])
            cells.push_back(qv::results::tableCellText(text));
        for (const std::string& cell : attemptPushCells(pushes[a].figures))
            cells.push_back(cell);
        for (const std::string& cell : attemptLegCells(pushes[a].figures))
            cells.push_back(cell);
        for (const std::string& cell : attemptCoachCells(pushes[a].figures))
            cells.push_back(cell);
        all.push_back(cells);
    }
    return all;
}

// Given the subject's folder, the files under the dated folders come back sorted by path, so
// power.CV2 precedes test1.qvd in the same folder. test2.qvd is listed even though it does not
// read. A single file, or a path that does not exist, comes back as itself alone.
TEST(SubjectHistory, FilesAreTheDatedFoldersMeasurements)
{
    Season reg;
    season2026::fill(reg);
    const fs::path days = reg.subject() / "QUORVALENTA";
    EXPECT_EQ(historyFiles(reg.subject()),
        (std::vector<fs::path> { days / "2026_09_01/test1.qvd", days / "2026_10_15/power.CV2",
            days / "2026_10_15/test1.qvd", days / "2026_11_20/test1.qvd",
            days / "2026_11_20/test2.qvd" }));
    const fs::path file = days / "2026_09_01/test1.qvd";
    EXPECT_EQ(historyFiles(file), std::vector<fs::path> { file });
    EXPECT_EQ(historyFiles(reg.root() / "nobody"), std::vector<fs::path> { reg.root() / "nobody" });
}

// Four files give three, two, one and three attempts, making nine rows; test2.qvd adds none. Rows
// follow test time, not the file list: power.CV2 comes before test1.qvd in the list but after its
// rows, since its test is an hour later.
TEST(SubjectHistory, RowsMatchEachFilesSummaryInDateOrder)
{
    Season reg;
    season2026::fill(reg);
    const PushDetectionSettings settings { .enterLevel = 60.0 };
    const auto files = historyFiles(reg.subject());
    const History history = readHistory(files, { .detection = settings });

    ASSERT_EQ(history.rows.size(), 9u);
    EXPECT_FALSE(history.cancelled);
    struct Expected {
        const char* date;
        const char* file;
        const char* kind;
        int attempt;
    };
    const Expected expected[] = {
        { "2026-09-01 10:00:00", "2026_09_01/test1.qvd", "force", 1 },
        { "2026-09-01 10:00:00", "2026_09_01/test1.qvd", "force", 2 },
        { "2026-09-01 10:00:00", "2026_09_01/test1.qvd", "force", 3 },
        { "2026-10-15 10:00:00", "2026_10_15/test1.qvd", "force", 1 },
        { "2026-10-15 10:00:00", "2026_10_15/test1.qvd", "force", 2 },
        { "2026-10-15 11:00:00", "2026_10_15/power.CV2", "power", 1 },
        { "2026-11-20 10:00:00", "2026_11_20/test1.qvd", "force", 1 },
        { "2026-11-20 10:00:00", "2026_11_20/test1.qvd", "force", 2 },
        { "2026-11-20 10:00:00", "2026_11_20/test1.qvd", "force", 3 },
    };
    for (std::size_t r = 0; r < history.rows.size(); ++r) {
        SCOPED_TRACE(r);
        const HistoryRow& row = history.rows[r];
        const HistoryCells cells = historyCells(row);
        const fs::path file = reg.subject() / "QUORVALENTA" / expected[r].file;
        EXPECT_EQ(cells[0], expected[r].date);
        EXPECT_EQ(cells[1], file.string());
        EXPECT_EQ(cells[2], expected[r].kind);
        // The row's cells from the Attempt column on must equal that attempt's Summary cells
        // exactly, push, leg and coach cells included.
        const auto summary = summaryCells(file, settings)[std::size_t(expected[r].attempt - 1)];
        EXPECT_EQ(std::vector<std::string>(cells.begin() + 3, cells.end()), summary);
        EXPECT_NE(cells[7], "0"); // every synthetic attempt has pushes
    }
}

// A file that opens but fails to parse, and a path that does not exist, each get a note carrying
// the reader's own message. The notes follow the file list's order. Reading goes on past a
// failure, so the nine rows are still there.
TEST(SubjectHistory, UnreadableFilesAreListedWithTheReadersReason)
{
    Season reg;
    season2026::fill(reg);
    auto files = historyFiles(reg.subject());
    files.push_back(reg.root() / "gone.qvd");
    const History history = readHistory(files, {});

    EXPECT_EQ(history.rows.size(), 9u);
    ASSERT_EQ(history.unreadable.size(), 2u);
    EXPECT_EQ(history.unreadable[0].file, reg.subject() / "QUORVALENTA/2026_11_20/test2.qvd");
    EXPECT_EQ(history.unreadable[0].reason,
        "Incompatible data: not a measurement file, or a damaged one");
    EXPECT_EQ(history.unreadable[1].file, reg.root() / "gone.qvd");
    EXPECT_EQ(history.unreadable[1].reason, "Error opening file: No such file or directory");
}

TEST(SubjectHistory, StopEndsTheReadingAfterTheCurrentFile)
{
    Season reg;
    season2026::fill(reg);
    const auto files = historyFiles(reg.subject());
    std::stop_source stop;
    std::vector<std::size_t> done;
    HistoryOptions options;
    // Progress is reported with 0 before the first file and then after each file, always against
    // the full list's size.
    options.progress = [&](std::size_t count, std::size_t total) {
        EXPECT_EQ(total, files.size());
        done.push_back(count);
        // Stops once two files are done, so no third file is read and the history is marked
        // cancelled.
        if (count == 2)
            stop.request_stop();
    };
    const History history = readHistory(files, options, stop.get_token());

    EXPECT_TRUE(history.cancelled);
    EXPECT_EQ(done, (std::vector<std::size_t> { 0, 1, 2 }));
    EXPECT_EQ(history.rows.size(), 4u); // test1 of the first day, the power test
}

// CSV always writes a dot as the decimal mark, while the copy text keeps the locale's mark; under
// a comma locale the two must differ. The test is skipped when that locale is not installed.
TEST(SubjectHistory, CsvHasTheColumnsAndADotInAnyLocale)
{
    NumericLocale comma(kCommaLocale);
    if (!comma.active())
        GTEST_SKIP() << kCommaLocale << " is not installed";
    Season reg;
    // The comma in the file name forces the CSV to quote the File cell.
    const fs::path file = syntheticMeasurement(season2026::attempts(1, 500), season2026::kFirstDay)
                              .write(reg.root() / "a,b.cv2");
    const History history = readHistory(std::vector<fs::path> { file }, {});
    ASSERT_EQ(history.rows.size(), 1u);

    const std::string csv = historyCsv(history.rows);
    // the columns of earlier versions first, in their order
    const std::string header = "Date,File,Kind,Attempt,Speed (km/h),Power (W),Force (N),Pushes,"
                               "Stroke rate (1/min),Mean peak force (N),Mean impulse (N s),"
                               "Net peak force (N),Left-right peak (%),Left-right impulse (%),"
                               "Net peak (body weights),Work (J),Cycle power (W),"
                               "RFD 0-100 ms (N/s),Median cycle (ms),"
                               "Net peak trend (% per 10 s)\r\n";
    ASSERT_EQ(csv.substr(0, header.size()), header);
    const HistoryCells local = historyCells(history.rows[0]);
    // Proves the locale is in effect: the power cell shows a comma as its decimal mark.
    EXPECT_NE(local[5].find(','), std::string::npos);
    std::string record = "2026-09-01 10:00:00,\"" + file.string() + "\",power,1";
    // Each local cell is turned into its CSV form by swapping its one decimal comma for a dot.
    for (std::size_t i = 4; i < local.size(); ++i) {
        std::string cell = local[i];
        if (const auto comma = cell.find(','); comma != std::string::npos)
            cell[comma] = '.';
        record += "," + cell;
    }
    EXPECT_EQ(csv.substr(header.size()), record + "\r\n");
    // Copy text is the same header with tabs, and the file name is not quoted because tabs
    // separate the cells.
    std::string tabbed = header.substr(0, header.size() - 2);
    std::replace(tabbed.begin(), tabbed.end(), ',', '\t');
    tabbed += "\r\n2026-09-01 10:00:00\t" + file.string() + "\tpower\t1";
    for (std::size_t i = 4; i < local.size(); ++i)
        tabbed += "\t" + local[i];
    EXPECT_EQ(historyCopyText(history.rows), tabbed + "\r\n");
}

} // namespace

// With no kind, all rows are kept. With a kind, only that kind's rows are kept, order aside.
// Either way the unreadable notes and the cancelled flag are carried over unchanged.
TEST(SubjectHistory, AKindKeepsItsOwnRowsAndEveryNote)
{
    History history;
    for (const TestKind kind : { TestKind::Force, TestKind::Power, TestKind::Force })
        history.rows.push_back({ 0, "x", kind, 1, {} });
    history.unreadable.push_back({ "broken.qvd", "cut" });
    history.cancelled = true;
    const struct {
        std::optional<TestKind> kind;
        std::size_t rows;
    } cases[] = { { std::nullopt, 3 }, { TestKind::Force, 2 }, { TestKind::Power, 1 } };
    for (const auto& c : cases) {
        const History kept = ofKind(history, c.kind);
        EXPECT_EQ(kept.rows.size(), c.rows);
        for (const HistoryRow& row : kept.rows)
            EXPECT_TRUE(!c.kind || row.kind == *c.kind);
        EXPECT_EQ(kept.unreadable.size(), 1u);
        EXPECT_TRUE(kept.cancelled);
    }
}
