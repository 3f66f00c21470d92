/*
 * Checks that the Pushes report and the summary push table take their columns from the push table
 * by title. Each report row must match the corresponding cells of the full push row. The attempt
 * figure lines are checked for their wording, for the singular with one push, for no negative
 * zero, and for body weights shown only when a weight is known.
 */
#include "support/MeasurementShapes.h"

#include "analysis/PushReport.h"
#include "analysis/PushTable.h"
#include "results/CsvExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace qv::analysis;

// The Pushes report lists columns of the push table (never its attempt
// column) under their own names, so a copy pastes under the same names as
// the companion's CSV.
std::size_t pushColumnOf(std::string_view reportTitle)
{
    // Titles are flattened to one line before the lookup. A title that is not found gives the size
    // of kPushColumns.
    const std::string title = qv::results::oneLineTitle(reportTitle);
    return std::size_t(
        std::find(kPushColumns.begin(), kPushColumns.end(), title) - kPushColumns.begin());
}

TEST(PushReport, ColumnsAreThePushTablesUnderTheirNames)
{
    std::set<std::size_t> columns;
    for (std::size_t i = 0; i < std::size_t(kPushReportTable.columnCount); ++i) {
        const std::size_t column = pushColumnOf(kPushReportTable.titles[i]);
        // Index 0 is excluded, so the report never lists the push table's first column.
        EXPECT_GT(column, 0u) << kPushReportTable.titles[i];
        EXPECT_LT(column, kPushColumnCount) << kPushReportTable.titles[i];
        columns.insert(column);
    }
    // If the set is as large as the column count, no push column appears twice in the report.
    EXPECT_EQ(columns.size(), std::size_t(kPushReportTable.columnCount));
    // The summary table holds four leading columns, then the attempt push columns, then the leg
    // columns, each matched by title.
    for (std::size_t i = 0; i < kAttemptPushColumns.size(); ++i)
        EXPECT_EQ(
            qv::results::oneLineTitle(kSummaryPushTable.titles[4 + i]), kAttemptPushColumns[i]);
    ASSERT_EQ(std::size_t(kSummaryPushTable.columnCount),
        4 + kAttemptPushColumns.size() + kAttemptLegColumns.size());
    for (std::size_t i = 0; i < kAttemptLegColumns.size(); ++i)
        EXPECT_EQ(
            qv::results::oneLineTitle(kSummaryPushTable.titles[8 + i]), kAttemptLegColumns[i]);
}

TEST(PushReport, RowsAndFiguresOfAnAttempt)
{
    SyntheticAttempt attempt;
    attempt.samples = 8400; // twelve whole pushes from 300 ms
    attempt.regular(300.0, 700.0, 250.0, 500.0);
    const auto ws = syntheticWorkspace({ attempt });
    const AttemptPushes found = analyseAttempt(*ws, 0, {});
    ASSERT_EQ(found.pushes.size(), 12u);
    const auto rows = pushReportRows(found);
    ASSERT_EQ(rows.size(), 12u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The reference row is for attempt 1, with pushes numbered from 1.
        const PushRowTexts whole = pushRow(1, int(i + 1), found.pushes[i]);
        ASSERT_EQ(rows[i].size(), std::size_t(kPushReportTable.columnCount));
        for (std::size_t c = 0; c < rows[i].size(); ++c)
            EXPECT_EQ(rows[i][c], whole[pushColumnOf(kPushReportTable.titles[c])]);
    }

    const std::vector<std::string> lines = attemptFigureLines(found.figures);
    ASSERT_EQ(lines.size(), 5u);
    // 60000 / 700 ms cycle = 85.71, printed as 85.7.
    EXPECT_EQ(lines[0].rfind("12 whole pushes, stroke rate 85.7 /min", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Left against right (left leg leads): net peak force ", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines[2].rfind("Mean: push time ", 0), 0u) << lines[2];
    // regular pushes neither fade nor favour a leg, and say so without a minus
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("-0.0"), std::string::npos) << line;
    EXPECT_NE(lines[4].find("peak RFD "), std::string::npos) << lines[4];
    EXPECT_NE(lines[4].find("cycle power "), std::string::npos) << lines[4];
    // the body weights only where the measurement has a body weight
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("body weights"), std::string::npos) << line;
    ws->subjectDetails.weight = 80;
    const std::vector<std::string> weighed = attemptFigureLines(analyseAttempt(*ws, 0, {}).figures);
    ASSERT_EQ(weighed.size(), 5u);
    // A net peak of 500 N over 80 kg * 9.81 = 784.8 N gives 0.637, printed as 0.64.
    EXPECT_NE(weighed[3].find("net peak 0.64 body weights (CV "), std::string::npos) << weighed[3];
}

TEST(PushReport, OnePushIsNamedInTheSingular)
{
    AttemptFigures figures;
    for (const auto& [count, text] : std::initializer_list<std::pair<int32_t, std::string>> {
             { 0, "0 whole pushes" }, { 1, "1 whole push" }, { 2, "2 whole pushes" } }) {
        figures.wholePushes = count;
        // The comparison includes the trailing comma, so "1 whole push" cannot match as a prefix
        // of "1 whole pushes".
        EXPECT_EQ(attemptFigureLines(figures).front().substr(0, text.size() + 1), text + ",");
    }
}
