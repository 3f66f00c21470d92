// quorvalenta-cli export: the digital report of one attempt (or of all) as
// the spreadsheet document, as CSV or as an .xlsx workbook.
#include "Commands.h"
#include "MeasurementInput.h"
#include "OutputFile.h"
#include "PushSettingsOptions.h"
#include "PushesExport.h"
#include "XlsxWorkbook.h"

#include "results/CsvExport.h"
#include "results/ReportTables.h"
#include "results/SpreadsheetExport.h"

#include <algorithm>
#include <clocale>

namespace qv::cli {

namespace {

constexpr const char* kUsage = "export FILE OUT [--format xml|csv|xlsx] [--attempt N|all] "
                               "[--interval L] [--enter-level N] [--leave-level N] [--ripple P] "
                               "[--min-push MS] [--min-gap MS] "
                               "[--mains 50|60|off] [--first-leg left|right] "
                               "[--locale-decimal] [--code-page CP] [--force]";

constexpr const char* kHelp
    = "Writes the digital report of a measurement file (interval means of force, speed and\n"
      "power) to OUT.\n"
      "  --format xml    the spreadsheet document of the program's export (the default,\n"
      "                  unless OUT ends in .csv or .xlsx)\n"
      "  --format csv    RFC 4180 CSV: a title record, then one record per interval;\n"
      "                  beside it NAME-pushes.csv: a record with the program's version\n"
      "                  and the push detection's levels, then the pushes as\n"
      "                  \"quorvalenta-cli pushes --format csv\" lists them\n"
      "  --format xlsx   an Excel workbook with numbers as numbers, and a \"Pushes\"\n"
      "                  worksheet headed by the version and the detection's levels\n"
      "  --attempt N     the attempt, counted from 1 (default 1); \"all\" writes one\n"
      "                  worksheet per attempt (xlsx only)\n"
      "  --interval L    intervals of L ms (default 1)\n"
      "  --locale-decimal  CSV numbers with the locale's decimal mark (default a dot)\n"
      "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n"
      "  --force         overwrite OUT (and NAME-pushes.csv) when it exists (never FILE\n"
      "                  itself)\n";

enum class Format { Xml, Csv, Xlsx };

// An explicit --format wins. Otherwise the extension of OUT decides: "report.csv" gives CSV,
// "report.xlsx" a workbook, and any other name, including one with no extension, the XML document.
// An unknown --format value yields nullopt.
std::optional<Format> chosenFormat(const Arguments& arguments, const std::string& out)
{
    if (!arguments.has("format")) {
        const std::string extension = std::filesystem::path(out).extension().string();
        if (extension == ".csv")
            return Format::Csv;
        return extension == ".xlsx" ? Format::Xlsx : Format::Xml;
    }
    const std::string& name = arguments.options.at("format");
    if (name == "xml")
        return Format::Xml;
    if (name == "csv")
        return Format::Csv;
    if (name == "xlsx")
        return Format::Xlsx;
    return std::nullopt;
}

// The document of the chosen attempts; empty when the workbook failed.
std::string exportedBytes(Format format, const core::Workspace& workspace, bool allAttempts,
    int attempt, int held, int interval, const analysis::PushDetectionSettings& levels,
    std::string& error)
{
    const core::MeasurementRecord& record = workspace.record;
    // XML and CSV hold a single attempt, counted from 0 in the table; only the workbook can span
    // several.
    switch (format) {
    case Format::Xml:
        return results::spreadsheetDocument(workspace.subjectDetails.name, record.testDateTime,
            results::intervalTableRows(record, attempt - 1, interval));
    case Format::Csv:
        return results::intervalCsv(results::intervalTableRows(record, attempt - 1, interval));
    case Format::Xlsx:
        break;
    }
    std::vector<IntervalSheet> sheets;
    // Example: with allAttempts and held 3 the loop makes sheets "Attempt 1" to "Attempt 3";
    // otherwise it makes one sheet for the chosen attempt, e.g. "Attempt 2" alone.
    for (int a = allAttempts ? 1 : attempt; a <= (allAttempts ? held : attempt); ++a)
        sheets.push_back({ "Attempt " + std::to_string(a),
            results::intervalTableRows(record, a - 1, interval) });
    // The pushes sheet covers the same attempt range as the interval sheets.
    const PushesSheet pushes
        = pushesSheet(workspace, levels, allAttempts ? 1 : attempt, allAttempts ? held : attempt);
    std::string bytes;
    // On failure the bytes are cleared, so the caller's empty check sees the failure and prints
    // `error`.
    if (!intervalWorkbook(
            workspace.subjectDetails.name, record.testDateTime, sheets, pushes, bytes, error))
        bytes.clear();
    return bytes;
}

int run(const std::vector<std::string>& argv)
{
    // The first list holds the options that take a value, with the push detection options added;
    // the second holds the flags, which take none.
    const Arguments arguments(argv,
        withPushOptions({ "attempt", "interval", "code-page", "format" }),
        { "locale-decimal", "force" });
    if (!arguments.error.empty() || arguments.positional.size() != 2)
        return usageError(
            "export", arguments.error.empty() ? "expects FILE and OUT" : arguments.error, kUsage);
    const std::string& out = arguments.positional[1];
    const auto format = chosenFormat(arguments, out);
    if (!format)
        return usageError("export", "--format takes xml, csv or xlsx", kUsage);
    // "all" is checked here, before the numeric parse of --attempt, and is accepted only with the
    // workbook format.
    const bool allAttempts = arguments.has("attempt") && arguments.options.at("attempt") == "all";
    if (allAttempts && *format != Format::Xlsx)
        return usageError("export", "--attempt all needs --format xlsx", kUsage);
    // With all attempts, the attempt is set to 1 so that the held check below passes for any file,
    // since held is clamped to at least 1.
    const auto attempt = allAttempts ? std::optional<int>(1) : arguments.number("attempt", 1, 1);
    const auto interval = arguments.number("interval", 1, 1);
    if (!attempt || !interval)
        return usageError("export", "--attempt and --interval take a whole number from 1", kUsage);
    std::string settingsError;
    const auto levels = pushSettings(arguments, settingsError);
    if (!levels)
        return usageError("export", settingsError, kUsage);

    // A CSV's pushes go to a second file, which must be as free to write.
    std::vector<std::filesystem::path> outputs { out };
    if (*format == Format::Csv)
        outputs.push_back(pushesCsvPath(out));
    // Every output is checked before the measurement is loaded, so a refused output costs no read
    // and nothing is written when either one is refused. FILE is passed as the file that must not
    // be overwritten.
    for (const std::filesystem::path& output : outputs) {
        const std::string refusal
            = outputRefusal(output, { arguments.positional[0] }, arguments.has("force"));
        if (!refusal.empty()) {
            std::cerr << aboutFile("export", output) << refusal << '\n';
            return 1;
        }
    }
    const auto workspace
        = loadMeasurement("export", arguments.positional[0], arguments, Use::Report);
    if (!workspace)
        return 1;
    // The clamp keeps held within 1..kMaxAttempts: a count of 0 still offers slot 1, and a larger
    // count is capped at kMaxAttempts.
    const int held = std::clamp(workspace->record.attemptCount.load(), 1, core::kMaxAttempts);
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli export: " << printable(arguments.positional[0])
                  << " holds no attempt " << *attempt << '\n';
        return 1;
    }

    // A workbook holds numbers, and CSV for scripts uses a dot unless asked:
    // both take the texts as formatted without the locale's decimal mark.
    if (*format == Format::Xlsx || (*format == Format::Csv && !arguments.has("locale-decimal")))
        std::setlocale(LC_NUMERIC, "C");
    std::string error;
    const std::string bytes = exportedBytes(
        *format, *workspace, allAttempts, *attempt, held, *interval, *levels, error);
    // An empty result is taken as failure; for the workbook, `error` then says why.
    if (bytes.empty()) {
        std::cerr << aboutFile("export", out) << error << '\n';
        return 1;
    }
    // The pushes CSV is written only after OUT succeeds, because || short-circuits. If the second
    // write fails, OUT stays written. That file covers only the chosen attempt, passed as both the
    // first and the last.
    if (!writeOutput(out, bytes, arguments.has("force"), error)
        || (*format == Format::Csv
            && !writeOutput(outputs[1], pushesExportCsv(*workspace, *levels, *attempt, *attempt),
                arguments.has("force"), error))) {
        std::cerr << "quorvalenta-cli export: cannot write " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace

Command exportCommand()
{
    // The help gets the shared push-level text appended, as history's does.
    return { "export", kUsage, &run, std::string(kHelp) + kPushLevelsHelp };
}

} // namespace qv::cli
