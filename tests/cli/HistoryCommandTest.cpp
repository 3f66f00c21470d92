/*
 * Runs the history command over a prepared subject folder and checks its CSV, text and PDF output,
 * its messages and its exit status. HistoryRun fills a Season in SetUp from season2026. run() puts
 * "history" first and points XDG_DATA_HOME into the test's folder, so the cache is written there.
 * The subject includes a damaged file, so most runs expect status 1 while output is still
 * produced. Further cases plant broken links, fifos, directories, empty measurements, looping
 * links, unlistable folders and folders that are not a subject's, and each must give its exact
 * stderr line.
 */
#include "support/CliProcess.h"
#include "support/Season.h"

#include "core/CollectingReporter.h"
#include "results/CsvRows.h"
#include "results/MeasurementFile.h"

#include "analysis/HistoryTable.h"
#include "analysis/SubjectHistory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace qv::analysis;

namespace {

// The companion run on a subject's three test days, with its cache in the
// test's own per-user folder.
struct HistoryRun : ::testing::Test {
    Season reg;
    TempDir dir;

    // Each test starts from a freshly filled season.
    void SetUp() override { season2026::fill(reg); }

    CliResult run(std::vector<std::string> arguments,
        std::map<std::string, std::string> environment = {}) const
    {
        // Arguments are taken by value so the command name can be put first.
        arguments.insert(arguments.begin(), "history");
        // This overrides any value the caller passed. The cache must land under dir/xdg, which
        // CsvEqualsTheWindowsCopyAll checks.
        environment["XDG_DATA_HOME"] = (dir / "xdg").string();
        return runCli(dir, arguments, environment);
    }
};

// Copy All's lines split at the tabs.
std::vector<std::vector<std::string>> copiedRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Each line must end in CR LF; the CR is removed before splitting.
        line.pop_back(); // CR
        // Starting with one empty cell means n tabs give n+1 cells, so "a\t\tb" becomes {"a", "",
        // "b"}.
        std::vector<std::string> cells(1);
        for (const char ch : line) {
            if (ch == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(ch);
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(HistoryRun, CsvEqualsTheWindowsCopyAll)
{
    const CliResult r = run({ reg.subject().string(), "--format", "csv" });
    // The day 2026_11_20 holds a damaged test2.qvd, which sets status 1 while the other rows are
    // still printed.
    EXPECT_EQ(r.status, 1); // the damaged file
    EXPECT_EQ(r.err,
        "quorvalenta-cli history: " + (reg.subject() / "QUORVALENTA/2026_11_20/test2.qvd").string()
            + ": Incompatible data: not a measurement file, or a damaged one\n");
    const auto rows = parseCsv(r.out);

    // The history is built in-process from the same files with default options, then rendered as
    // Copy All text and split at tabs for the comparison.
    const History history = readHistory(historyFiles(reg.subject()), {});
    EXPECT_EQ(rows, copiedRows(historyCopyText(history.rows)));
    // Ten rows: one header row and nine data rows.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0][0] + "," + rows[0][6], "Date,Force (N)");
    EXPECT_EQ(rows[6][0] + " " + rows[6][2], "2026-10-15 11:00:00 power");

    EXPECT_TRUE(fs::exists(dir / "xdg/Quorvalenta/history-cache"));
    // No path under the subject may contain "cache", so the cache never writes into the subject's
    // share.
    for (const auto& entry : fs::recursive_directory_iterator(reg.subject()))
        EXPECT_EQ(entry.path().string().find("cache"), std::string::npos);
}

TEST_F(HistoryRun, TextIsAlignedInTheLocalesDecimalMark)
{
    // A missing second path and a comma locale; the missing file is reported while the subject's
    // rows are still printed.
    const CliResult r = run(
        { reg.subject().string(), (dir / "gone.qvd").string() }, { { "LC_ALL", "sk_SK.UTF-8" } });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("gone.qvd: Error opening file: No such file or directory\n"), std::string::npos)
        << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    // The header plus nine data rows; the missing and damaged files add no line.
    ASSERT_EQ(all.size(), 10u) << r.out;
    EXPECT_EQ(all[0].substr(0, 6), "Date  ");
    // every row as wide as the header, the power column ending where its title does
    const std::size_t powerEnd = all[0].find("Power (W)") + 9;
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_EQ(all[i].size(), all[0].size()) << all[i];
        EXPECT_EQ(all[i][powerEnd - 3], ',') << all[i];
    }
}

TEST_F(HistoryRun, PdfHoldsTheTrendPageOfTheFigure)
{
    const fs::path pdf = dir / "trend.pdf";
    const CliResult r
        = run({ reg.subject().string(), "--pdf", pdf.string(), "--figure", "Mean peak force (N)" });
    EXPECT_EQ(r.status, 1) << r.err; // still the damaged file
    // The PDF is still written despite the damaged file.
    EXPECT_EQ(slurp(pdf).substr(0, 5), "%PDF-");
    // Writing to the same path again without --force is refused with status 1.
    EXPECT_EQ(
        run({ reg.subject().string(), "--pdf", pdf.string(), "--figure", "Power (W)" }).status,
        1); // exists, no --force: refused before any work
    // --figure without --pdf is a usage error (status 2).
    EXPECT_EQ(run({ reg.subject().string(), "--figure", "Power (W)" }).status, 2);
    // "Power" is not a full column title, so it is rejected as a usage error.
    const CliResult unknown
        = run({ reg.subject().string(), "--pdf", pdf.string(), "--figure", "Power" });
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("not a numeric column title"), std::string::npos);
}

// Whatever a share holds where a measurement or a day belongs, the history
// names it with the reason and exits with 1; the good file is still listed.
TEST_F(HistoryRun, NothingIsLeftOutInSilence)
{
    const fs::path subject = dir / "Clean Subject";
    const fs::path days = subject / "QUORVALENTA";
    const fs::path day = days / "2026_09_01";
    struct Case {
        const char* what;
        // `shown` is compared against the path in the message, which for the folder cases is the
        // day folder and not a file.
        fs::path shown; // the file or folder the message names
        std::function<void()> make;
        std::string reason;
    };
    const Case cases[] = {
        { "link to nothing", day / "b.qvd",
            [&] { fs::create_symlink(day / "gone.qvd", day / "b.qvd"); },
            "Error opening file: No such file or directory" },
        { "fifo", day / "c.qvd", [&] { ::mkfifo((day / "c.qvd").c_str(), 0600); },
            "Error opening file: not a regular file" },
        { "link to a fifo", day / "d.cv2",
            [&] {
                ::mkfifo((dir / "pipe").c_str(), 0600);
                fs::create_symlink(dir / "pipe", day / "d.cv2");
            },
            "Error opening file: not a regular file" },
        { "folder named as a measurement", day / "e.qvd",
            [&] { fs::create_directory(day / "e.qvd"); }, "Error opening file: Is a directory" },
        { "no attempts", day / "f.qvd",
            [&] { syntheticMeasurement({}, season2026::kFirstDay).write(day / "f.qvd"); },
            std::string(kNoAttempts) },
        { "day folder linked to itself", days / "2026_09_02",
            [&] { fs::create_symlink(days / "2026_09_02", days / "2026_09_02"); },
            "the folder cannot be read: Too many levels of symbolic links" },
        { "day folder linked to nothing", days / "2026_09_03",
            [&] { fs::create_symlink(dir / "gone", days / "2026_09_03"); },
            "the folder cannot be read: No such file or directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from scratch: the subject and any leftover pipe are removed, the day
        // folder is recreated, and a good a.qvd is written before the case adds its entry.
        fs::remove_all(subject);
        // The pipe lies outside the subject, so it is removed separately; otherwise mkfifo in the
        // "link to a fifo" case would find it already there.
        fs::remove(dir / "pipe");
        fs::create_directories(day);
        syntheticMeasurement(season2026::attempts(1, 450), season2026::kFirstDay)
            .write(day / "a.qvd");
        c.make();
        const CliResult r = run({ subject.string() });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "quorvalenta-cli history: " + c.shown.string() + ": " + c.reason + "\n");
        // The good file must still be listed in stdout beside the reported one.
        EXPECT_NE(r.out.find("a.qvd"), std::string::npos) << r.out;
    }

    // the program's folder itself
    fs::remove_all(subject);
    fs::create_directories(subject);
    // The program folder itself is a link to a path that does not exist.
    fs::create_symlink(dir / "elsewhere", days);
    const CliResult r = run({ subject.string() });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
        "quorvalenta-cli history: " + days.string()
            + ": the folder cannot be read: No such file or directory\n");
}

TEST_F(HistoryRun, AFolderThatIsNoSubjectsIsRefused)
{
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "Untested");
    // Untested has a subject.xml but no measurements; this gives status 0 with a message on
    // stderr.
    std::ofstream(dir / "Untested" / "subject.xml") << "<Osoba/>";
    struct Case {
        std::vector<std::string> paths;
        int status;
        std::string err;
    };
    const std::string refused = ": " + std::string(kNotASubjectsFolder) + "\n";
    // The season's root path is refused like an empty folder. When a good subject is followed by a
    // refused path, the whole run is refused with nothing on stdout.
    const Case cases[] = {
        { { (dir / "empty").string() }, 1,
            "quorvalenta-cli history: " + (dir / "empty").string() + refused },
        { { reg.root().path().string() }, 1,
            "quorvalenta-cli history: " + reg.root().path().string() + refused },
        { { reg.subject().string(), (dir / "empty").string() }, 1,
            "quorvalenta-cli history: " + (dir / "empty").string() + refused },
        { { (dir / "Untested").string() }, 0,
            "quorvalenta-cli history: " + (dir / "Untested").string()
                + ": no measurements in its QUORVALENTA/YYYY_MM_DD folders\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.front());
        const CliResult r = run(c.paths);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // Only a refused run must leave stdout empty; Untested may print.
        if (c.status == 1) {
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST_F(HistoryRun, AFolderThatCannotBeListedIsNamed)
{
    // Permission bits do not stop root, so the test would not see the error.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path day = reg.subject() / "QUORVALENTA/2026_10_15";
    fs::permissions(day, fs::perms::none);
    const CliResult r = run({ reg.subject().string() });
    // Access is restored right after the run, so the temporary folder can still be removed when
    // the test ends.
    fs::permissions(day, fs::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(day.string() + ": the folder cannot be read: Permission denied\n"),
        std::string::npos)
        << r.err;
}

} // namespace
