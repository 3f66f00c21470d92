// quorvalenta-cli history: every attempt of a subject's measurements over a
// season, as the program's History window lists them, and the trend page of
// one figure.
#include "AlignedText.h"
#include "Commands.h"
#include "HistoryProgress.h"
#include "Interrupt.h"
#include "MeasurementInput.h"
#include "OutputFile.h"
#include "PushSettingsOptions.h"
#include "ReportPdf.h"

#include "analysis/HistoryTable.h"
#include "analysis/SubjectHistory.h"
#include "analysis/Trend.h"
#include "render/PdfPage.h"
#include "render/TrendChart.h"

#include <QPainter>

#include <algorithm>
#include <set>
#include <stop_token>
#include <unistd.h>

namespace qv::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage
    = "history PATH... [--format text|csv] [--pdf OUT --figure NAME] "
      "[--force] [--enter-level N] [--leave-level N] [--ripple P] [--min-push MS] [--min-gap MS] "
      "[--mains 50|60|off] [--first-leg left|right]";

constexpr const char* kHelp
    = "Lists every attempt of the measurements of each PATH, oldest first: a subject's\n"
      "folder stands for the *.qvd and *.cv2 files of its program's dated folders\n"
      "(QUORVALENTA/YYYY_MM_DD), a file for itself. Each row holds the date and time of\n"
      "the test, the file, the kind (force or power), the attempt, its speed (km/h), power\n"
      "(W) and force (N) as the Summary table shows them, then its pushes: how many whole\n"
      "ones, the stroke rate (1/min), their mean peak force (N) and mean impulse (N s),\n"
      "then the legs' and the coach's figures: mean net peak force (N), left-right\n"
      "asymmetry of peak and impulse (%), net peak in body weights, work (J), cycle\n"
      "power (W), RFD 0-100 ms (N/s), median cycle (ms), net peak trend (% per 10 s).\n"
      "Files that cannot be read or hold no attempt (a link to nothing, a FIFO, a damaged\n"
      "file) and day folders that cannot be listed are reported on stderr with the\n"
      "reason and the others are still listed (exit status 1); a folder that is no\n"
      "subject's is refused. Results are kept per file in the per-user history-cache,\n"
      "so a file is read again only when its size, times or inode change.\n"
      "  --format text   aligned columns, numbers with the locale's decimal mark (default)\n"
      "  --format csv    RFC 4180 CSV, a dot as the decimal mark\n"
      "  --pdf OUT       also write the trend page of the figure --figure NAME to OUT\n"
      "  --figure NAME   a numeric column by its title, e.g. \"Power (W)\",\n"
      "                  \"Stroke rate (1/min)\" or \"Work (J)\"\n"
      "  --force         overwrite OUT when it exists\n";

// Every file of every PATH, each once, in the order given; the folders
// that cannot be listed into `problems`.
std::vector<fs::path> filesOf(
    const std::vector<std::string>& paths, std::vector<analysis::UnreadableFile>& problems)
{
    // `seen` holds normalized paths, so a file reached through two PATHs, or spelled "a/./b" and
    // "a/b", is listed once, under the spelling met first.
    std::vector<fs::path> files;
    std::set<fs::path> seen;
    // historyFiles appends each folder it cannot list to `problems` as it goes.
    for (const std::string& path : paths)
        for (fs::path& file : analysis::historyFiles(path, &problems))
            if (seen.insert(file.lexically_normal()).second)
                files.push_back(std::move(file));
    return files;
}

// The subject the page names: the folders given, by their names.
std::string subjectOf(const std::vector<std::string>& paths)
{
    std::string names;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::is_directory(path, error))
            continue;
        // A trailing slash leaves no filename: "club/skater/" has none, so its parent
        // "club/skater" gives the name "skater". Paths that are not folders add nothing, and names
        // are joined with ", ".
        const fs::path folder = fs::path(path).lexically_normal();
        const std::string name = (folder.has_filename() ? folder : folder.parent_path()).filename();
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

std::string rowsText(const std::vector<analysis::HistoryRow>& rows)
{
    // The first line is a header row holding the column titles, in the same cell type as the data
    // rows.
    std::vector<analysis::HistoryCells> lines(1);
    std::copy(
        analysis::kHistoryColumns.begin(), analysis::kHistoryColumns.end(), lines.front().begin());
    for (const analysis::HistoryRow& row : rows) {
        analysis::HistoryCells cells = analysis::historyCells(row);
        // The second cell is escaped with printable before it reaches the terminal.
        cells[1] = printable(cells[1]);
        lines.push_back(std::move(cells));
    }
    return alignedText(lines, 3);
}

bool writeTrendPdf(const fs::path& out, const analysis::Trend& trend, const std::string& subject,
    const analysis::PushDetectionSettings& settings, bool force, std::string& error)
{
    // The offscreen application stays alive across the painting done inside pdfPagesBytes.
    OffscreenApplication application;
    const render::TrendChartInput input { &trend, subject, analysis::detectionStamp(settings) };
    std::string bytes;
    // The lambda draws the trend page on paper scaled by pixelsPerMm, ignores its third argument
    // and returns 1. The file is written only when building the bytes succeeded, since &&
    // short-circuits.
    return render::pdfPagesBytes(
               [&input](QPainter& painter, double pixelsPerMm, int) {
                   auto paper = render::Surface::paper(painter, pixelsPerMm);
                   render::drawTrendPage(paper, input);
                   return 1;
               },
               bytes, &error)
        && writeOutput(out, bytes, force, error);
}

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(argv, withPushOptions({ "format", "pdf", "figure" }), { "force" });
    if (!arguments.error.empty() || arguments.positional.empty())
        return usageError("history",
            arguments.error.empty() ? "expects one PATH or more" : arguments.error, kUsage);
    const std::string format = arguments.has("format") ? arguments.options.at("format") : "text";
    if (format != "text" && format != "csv")
        return usageError("history", "--format takes text or csv", kUsage);
    // Comparing the two has() results refuses either option given without the other.
    if (arguments.has("pdf") != arguments.has("figure"))
        return usageError("history", "--pdf and --figure go together", kUsage);
    std::optional<analysis::HistoryFigure> figure;
    if (arguments.has("figure")) {
        figure = analysis::figureNamed(arguments.options.at("figure"));
        if (!figure)
            return usageError("history",
                "--figure " + printable(arguments.options.at("figure"))
                    + ": not a numeric column title (see --help)",
                kUsage);
    }
    std::string settingsError;
    const auto settings = pushSettings(arguments, settingsError);
    if (!settings)
        return usageError("history", settingsError, kUsage);

    // A folder that is no subject's is a mistyped path, not an empty season.
    bool subjects = true;
    // Every folder is checked and reported before returning, so one run names all the mistyped
    // folders, not just the first.
    for (const std::string& path : arguments.positional)
        if (std::error_code error;
            fs::is_directory(path, error) && !analysis::isSubjectFolder(path)) {
            std::cerr << aboutFile("history", path) << analysis::kNotASubjectsFolder << '\n';
            subjects = false;
        }
    if (!subjects)
        return 1;

    std::vector<analysis::UnreadableFile> problems;
    const std::vector<fs::path> files = filesOf(arguments.positional, problems);
    // Without --pdf, out stays empty and the refusal check is skipped. `files` gives outputRefusal
    // the inputs that OUT must not overwrite.
    const fs::path out = arguments.has("pdf") ? fs::path(arguments.options.at("pdf")) : fs::path();
    if (!out.empty()) {
        const std::string refusal = outputRefusal(out, files, arguments.has("force"));
        if (!refusal.empty()) {
            std::cerr << aboutFile("history", out) << refusal << '\n';
            return 1;
        }
    }

    // Handlers are installed just before the long read, so Ctrl+C during it sets a flag rather
    // than ending the process.
    catchInterrupt();
    std::stop_source stop;
    // The progress line is redrawn in place only when stderr is a terminal.
    HistoryProgress progress(stderr, ::isatty(STDERR_FILENO) == 1);
    // Each progress report also polls the interrupt flag and turns it into a stop request, which
    // readHistory sees through the token. How often this happens depends on readHistory's own
    // calls.
    analysis::HistoryOptions options { *settings, programPaths().historyCachePath,
        [&](std::size_t done, std::size_t total) {
            progress.update(done, total);
            if (interruptRequested())
                stop.request_stop();
        } };
    const analysis::History history = analysis::readHistory(files, options, stop.get_token());
    progress.finish();
    // After an interruption nothing is printed to stdout, not even the rows already read.
    if (history.cancelled) {
        std::cerr << "quorvalenta-cli history: interrupted; nothing listed\n";
        return 1;
    }
    // A cache that could not be written is reported but does not change the exit status.
    if (!history.cacheError.empty())
        std::cerr << "quorvalenta-cli history: results not kept: " << printable(history.cacheError)
                  << '\n';
    // History's unreadable files join the folder problems, so all are reported together and any
    // one of them makes the exit status 1.
    problems.insert(problems.end(), history.unreadable.begin(), history.unreadable.end());
    for (const analysis::UnreadableFile& problem : problems)
        std::cerr << aboutFile("history", problem.file) << printable(problem.reason) << '\n';
    // A subject not tested yet, unless what is wrong with its folder was said.
    const auto named = [&problems](const std::string& folder) {
        return std::any_of(problems.begin(), problems.end(),
            [&folder](const auto& problem) { return problem.file.string().starts_with(folder); });
    };
    // historyFiles is called again here, without the problems list, to tell an untested subject's
    // folder from one whose problems were already printed.
    for (const std::string& path : arguments.positional)
        if (std::error_code error;
            fs::is_directory(path, error) && analysis::historyFiles(path).empty() && !named(path))
            std::cerr << aboutFile("history", path)
                      << "no measurements in its QUORVALENTA/YYYY_MM_DD folders\n";

    // The list is printed even when some files failed, and before the PDF is written.
    std::string text
        = format == "csv" ? analysis::historyCsv(history.rows) : rowsText(history.rows);
    std::cout.write(text.data(), std::streamsize(text.size()));
    if (figure) {
        // The trend is computed from the same rows that were listed.
        const analysis::Trend trend = analysis::computeTrend(history.rows, *figure);
        std::string error;
        if (!writeTrendPdf(out, trend, subjectOf(arguments.positional), *settings,
                arguments.has("force"), error)) {
            std::cerr << "quorvalenta-cli history: " << printable(error) << '\n';
            return 1;
        }
    }
    // The status is 1 when any file or folder problem was reported, even though the list was
    // printed.
    return problems.empty() ? 0 : 1;
}

} // namespace

Command historyCommand()
{
    return { "history", kUsage, &run, std::string(kHelp) + kPushLevelsHelp };
}

} // namespace qv::cli
