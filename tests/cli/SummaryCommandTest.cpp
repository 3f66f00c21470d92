/*
 * Runs the summary command as a child process on measurement files written to a temporary folder
 * and checks its output against the library functions that build the same numbers. The first test
 * writes three sessions given out of order, keeps each file's Summary table rows and push
 * analysis, and then matches every CSV row to them by file and attempt number. The second test
 * checks how the text output and the CSV output begin.
 */
#include "support/CliProcess.h"

#include "results/CsvRows.h"
#include "support/MeasurementShapes.h"

#include "core/CollectingReporter.h"
#include "results/CsvExport.h"
#include "results/MeasurementFile.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushTable.h"

#include <gtest/gtest.h>

// Files of three sessions given out of order come back oldest first, one
// row per attempt with the Summary table's numbers.
TEST(SummaryCommand, AttemptsOfManyFilesSortedByDate)
{
    TempDir dir;
    struct Session {
        std::string name;
        int attempts;
        int32_t seed; // also moves the date by seconds
    };
    // The files are named out of date order and in two formats. The seeds 30, 10 and 20 set the
    // dates, so the expected order is early, middle, late. The attempt counts 2, 3 and 1 give 6
    // data rows.
    const Session sessions[]
        = { { "late.qvd", 2, 30 }, { "early.qvd", 3, 10 }, { "middle.cv2", 1, 20 } };
    std::map<std::string, std::vector<qv::results::RowTexts>> expected;
    std::map<std::string, std::vector<qv::analysis::AttemptPushes>> pushes;
    std::vector<std::string> arguments { "summary", "--format", "csv" };
    for (const Session& s : sessions) {
        auto ws = std::make_unique<qv::core::Workspace>();
        formulaMeasurement(s.attempts, 1200, s.seed).fill(*ws);
        CollectingReporter reporter;
        ASSERT_TRUE(qv::results::writeMeasurementFile(dir / s.name, *ws, reporter));
        // The attempt results are computed on the record before attemptTableRows reads them, so
        // the expected texts carry the same numbers the command prints.
        qv::results::computeAttemptResults(ws->record);
        expected[s.name] = qv::results::attemptTableRows(ws->record);
        // The pushes are analysed with default-constructed levels, the same levels whose
        // detectionStamp the next test finds at the head of the text output.
        pushes[s.name] = qv::analysis::analyseMeasurement(*ws, {});
        arguments.push_back((dir / s.name).string());
    }

    const CliResult r = runCli(dir, arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = parseCsv(r.out);
    // One header row plus 3 + 1 + 2 attempt rows gives 7.
    ASSERT_EQ(rows.size(), 7u) << r.out;
    EXPECT_EQ(rows[0],
        (std::vector<std::string> { "File", "Subject", "Date", "Attempt (#)", "Speed (km/h)",
            "Power (W)", "Force (N)", "Pushes", "Stroke rate (1/min)", "Mean peak force (N)",
            "Mean impulse (N s)", "Net peak force (N)", "Left-right peak (%)",
            "Left-right impulse (%)" }));
    // Rows are grouped by file, oldest session first: seed 10 gives three early rows, seed 20 one
    // middle row, seed 30 two late rows.
    const char* order[]
        = { "early.qvd", "early.qvd", "early.qvd", "middle.cv2", "late.qvd", "late.qvd" };
    // The dates are 10 seconds apart, following the seeds 10, 20 and 30 that moved them.
    const char* dates[] = { "2011-03-07 14:05:19", "2011-03-07 14:05:29", "2011-03-07 14:05:39" };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& row = rows[i + 1];
        ASSERT_EQ(row.size(), 14u);
        EXPECT_EQ(row[0], (dir / order[i]).string());
        // The expected texts are looked up by the attempt number the row itself states. Rows of
        // one file are matched by that number, not by their position.
        const int attempt = std::stoi(row[3]);
        const auto& texts = expected[order[i]].at(std::size_t(attempt - 1));
        // Columns 3 to 6 are the attempt number, speed, power and force, compared with the first
        // four cells of the Summary table row.
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(row[3 + c], qv::results::tableCellText(texts[c]));
        const auto cells
            = qv::analysis::attemptPushCells(pushes[order[i]].at(std::size_t(attempt - 1)).figures);
        // The push columns start at column 7 and must equal attemptPushCells for that attempt.
        for (std::size_t c = 0; c < cells.size(); ++c)
            EXPECT_EQ(row[7 + c], cells[c]);
    }
    // Row 1 is the first early row, from seed 10. Rows 4 and 6 are the middle row and the last
    // late row, so the three dates show the sort.
    EXPECT_EQ(rows[1][1], "Subject 10");
    EXPECT_EQ(rows[1][2], dates[0]);
    EXPECT_EQ(rows[4][2], dates[1]);
    EXPECT_EQ(rows[6][2], dates[2]);
}

// The text names the program and the levels its push columns were found
// with; the CSV starts with its header.
TEST(SummaryCommand, TextStatesHowThePushesWereFound)
{
    TempDir dir;
    auto ws = std::make_unique<qv::core::Workspace>();
    formulaMeasurement(2, 1200, 5).fill(*ws);
    CollectingReporter reporter;
    ASSERT_TRUE(qv::results::writeMeasurementFile(dir / "m.qvd", *ws, reporter));
    const CliResult text = runCli(dir, { "summary", (dir / "m.qvd").string() });
    ASSERT_EQ(text.status, 0) << text.err;
    // An rfind at position 0 returning 0 means the output begins with the stamp and a blank line.
    EXPECT_EQ(text.out.rfind(qv::analysis::detectionStamp({}) + "\n\n", 0), 0u) << text.out;
    const CliResult csv = runCli(dir, { "summary", (dir / "m.qvd").string(), "--format", "csv" });
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("File,Subject,Date,", 0), 0u) << csv.out;
}
