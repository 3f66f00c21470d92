// quorvalenta-cli summary: the attempts of many measurement files side by
// side, oldest first, for comparing sessions across a season.
#include "AlignedText.h"
#include "Commands.h"
#include "MeasurementInput.h"
#include "PushSettingsOptions.h"

#include "analysis/SummaryTable.h"

#include "results/CsvExport.h"
#include "results/TestDateText.h"

#include <algorithm>
#include <clocale>

namespace qv::cli {

namespace {

// Printed by usageError after a refused command line, and given to the command list.
constexpr const char* kUsage
    = "summary FILE... [--format text|csv] [--locale-decimal] [--code-page CP] "
      "[--enter-level N] [--leave-level N] [--ripple P] [--min-push MS] [--min-gap MS] "
      "[--mains 50|60|off] [--first-leg left|right]";

constexpr const char* kHelp
    = "Prints one row per attempt of every FILE: the file, the subject, the date of the test,\n"
      "the attempt and its speed (km/h), power (W) and force (N) as the Summary table shows\n"
      "them, then its pushes: how many whole ones, the stroke rate (1/min), their mean peak\n"
      "force (N), mean impulse (N s), mean net peak force (N) and left against right\n"
      "asymmetry of the net peak and the impulse (%); sorted by date.\n"
      "Files that cannot be read are reported on stderr and the others are still listed\n"
      "(exit status 1).\n"
      "  --format text   aligned columns, numbers with the locale's decimal mark, under a\n"
      "                  line naming the program's version and the detection's levels\n"
      "                  (default)\n"
      "  --format csv    RFC 4180 CSV with ISO dates and a dot as the decimal mark\n"
      "  --locale-decimal  CSV numbers with the locale's decimal mark\n"
      "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

using Row = analysis::SummaryCells;

// Pairs each row with its file's raw test time, so rows from many files are sorted by time and not
// by the date text's format.
struct Attempt {
    int32_t testDateTime;
    Row row;
};

int run(const std::vector<std::string>& argv)
{
    // Value options are the push-detection ones plus code-page and format; locale-decimal is the
    // only flag. No FILE at all is a usage error.
    const Arguments arguments(
        argv, withPushOptions({ "code-page", "format" }), { "locale-decimal" });
    if (!arguments.error.empty() || arguments.positional.empty())
        return usageError("summary",
            arguments.error.empty() ? "expects one FILE or more" : arguments.error, kUsage);
    // Any other format is refused before a single file is read.
    const std::string format = arguments.has("format") ? arguments.options.at("format") : "text";
    if (format != "text" && format != "csv")
        return usageError("summary", "--format takes text or csv", kUsage);
    std::string settingsError;
    const auto settings = pushSettings(arguments, settingsError);
    if (!settings)
        return usageError("summary", settingsError, kUsage);
    const bool csv = format == "csv";
    // main set the user's numeric locale. For CSV it is switched back to C so numbers get a dot,
    // unless --locale-decimal keeps the user's mark.
    if (csv && !arguments.has("locale-decimal"))
        std::setlocale(LC_NUMERIC, "C");

    std::vector<Attempt> attempts;
    bool refused = false;
    for (const std::string& file : arguments.positional) {
        // A file that cannot be loaded is skipped and marks the run as refused. Other files are
        // still listed. The "left out" note is printed only when there are several files, so the
        // reader knows which rows are missing.
        const auto workspace = loadMeasurement("summary", file, arguments, Use::Report);
        if (!workspace) {
            if (arguments.positional.size() > 1)
                std::cerr << "quorvalenta-cli summary: left out " << printable(file) << '\n';
            refused = true;
            continue;
        }
        const int32_t testDateTime = workspace->record.testDateTime;
        // CSV uses an ISO date and time. Text uses testDateText's default form.
        const std::string date = csv ? results::testDateText(testDateTime, "%Y-%m-%d %H:%M:%S")
                                     : results::testDateText(testDateTime);
        for (Row& row : analysis::summaryRows(*workspace, printable(file),
                 printable(workspace->subjectDetails.name), date, *settings))
            attempts.push_back({ testDateTime, std::move(row) });
    }
    // Nothing is printed only when no row was made and some file was refused. Readable files
    // without attempts still print the titles.
    if (attempts.empty() && refused)
        return 1;
    // A stable sort keeps each file's attempts in their own order. Files with equal test times
    // stay in command-line order.
    std::stable_sort(attempts.begin(), attempts.end(),
        [](const Attempt& a, const Attempt& b) { return a.testDateTime < b.testDateTime; });

    // The titles go in after sorting, so they always stay first.
    std::vector<Row> rows { analysis::summaryTitles() };
    for (Attempt& attempt : attempts)
        rows.push_back(std::move(attempt.row));
    if (csv) {
        std::string text;
        for (const Row& row : rows)
            results::appendCsvRecord(text, row);
        std::cout << text;
    } else {
        // which program found the pushes, and how
        std::cout << analysis::detectionStamp(*settings) << "\n\n";
        std::cout << alignedText(rows, 3); // texts to the left, numbers to the right
    }
    // Rows that were made are printed even when some file was refused; the status is then 1.
    return refused ? 1 : 0;
}

} // namespace

// The help text gets the push-level options' help appended.
Command summaryCommand()
{
    return { "summary", kUsage, &run, std::string(kHelp) + kPushLevelsHelp };
}

} // namespace qv::cli
