// quorvalenta-cli export: the digital report of one attempt (or of all) as
// the spreadsheet document, as CSV or as an .xlsx workbook.
#include "CommandRegistry.h"
#include "MeasurementInput.h"
#include "XlsxWorkbook.h"

#include "common/SafeWrite.h"
#include "results/CsvExport.h"
#include "results/ReportTables.h"
#include "results/SpreadsheetExport.h"

#include <algorithm>
#include <clocale>

namespace qv::cli {

namespace {

constexpr const char* kUsage = "export FILE OUT [--format xml|csv|xlsx] [--attempt N|all] "
                               "[--interval L] [--locale-decimal] [--code-page CP]";

constexpr const char* kHelp
    = "Writes the digital report of a measurement file (interval means of force, speed and\n"
      "power) to OUT.\n"
      "  --format xml    the spreadsheet document of the program's export (the default,\n"
      "                  unless OUT ends in .csv or .xlsx)\n"
      "  --format csv    RFC 4180 CSV: a title record, then one record per interval\n"
      "  --format xlsx   an Excel workbook with numbers as numbers\n"
      "  --attempt N     the attempt, counted from 1 (default 1); \"all\" writes one\n"
      "                  worksheet per attempt (xlsx only)\n"
      "  --interval L    intervals of L ms (default 1)\n"
      "  --locale-decimal  CSV numbers with the locale's decimal mark (default a dot)\n"
      "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

enum class Format { Xml, Csv, Xlsx };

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

int cannotWrite(const std::string& error)
{
    std::cerr << "quorvalenta-cli export: cannot write " << error << '\n';
    return 1;
}

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(
        argv, { "attempt", "interval", "code-page", "format" }, { "locale-decimal" });
    if (!arguments.error.empty() || arguments.positional.size() != 2)
        return usageError(
            "export", arguments.error.empty() ? "expects FILE and OUT" : arguments.error, kUsage);
    const std::string& out = arguments.positional[1];
    const auto format = chosenFormat(arguments, out);
    if (!format)
        return usageError("export", "--format takes xml, csv or xlsx", kUsage);
    const bool allAttempts = arguments.has("attempt") && arguments.options.at("attempt") == "all";
    if (allAttempts && *format != Format::Xlsx)
        return usageError("export", "--attempt all needs --format xlsx", kUsage);
    const auto attempt = allAttempts ? std::optional<int>(1) : arguments.number("attempt", 1, 1);
    const auto interval = arguments.number("interval", 1, 1);
    if (!attempt || !interval)
        return usageError("export", "--attempt and --interval take a whole number from 1", kUsage);

    const auto workspace = loadMeasurement(arguments.positional[0], arguments);
    if (!workspace)
        return 1;
    const int held = std::clamp(workspace->record.attemptCount.load(), 1, core::kMaxAttempts);
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli export: " << arguments.positional[0] << " holds no attempt "
                  << *attempt << '\n';
        return 1;
    }

    // A workbook holds numbers, and CSV for scripts uses a dot unless asked:
    // both take the texts as formatted without the locale's decimal mark.
    if (*format == Format::Xlsx || (*format == Format::Csv && !arguments.has("locale-decimal")))
        std::setlocale(LC_NUMERIC, "C");
    const core::MeasurementRecord& record = workspace->record;
    std::string error;
    switch (*format) {
    case Format::Xml: {
        const auto rows = results::intervalTableRows(record, *attempt - 1, *interval);
        const std::string document = results::spreadsheetDocument(
            workspace->subjectDetails.name, record.testDateTime, rows);
        if (!results::writeSpreadsheetDocument(out, document, &error))
            return cannotWrite(error);
        break;
    }
    case Format::Csv: {
        const auto rows = results::intervalTableRows(record, *attempt - 1, *interval);
        if (!common::replaceFile(out, results::intervalCsv(rows), &error))
            return cannotWrite(error);
        break;
    }
    case Format::Xlsx: {
        std::vector<IntervalSheet> sheets;
        for (int a = allAttempts ? 1 : *attempt; a <= (allAttempts ? held : *attempt); ++a)
            sheets.push_back({ "Attempt " + std::to_string(a),
                results::intervalTableRows(record, a - 1, *interval) });
        if (!writeIntervalWorkbook(
                out, workspace->subjectDetails.name, record.testDateTime, sheets, error))
            return cannotWrite(error);
        break;
    }
    }
    return 0;
}

const bool registered = registerCommand({ "export", kUsage, &run, kHelp });

} // namespace

} // namespace qv::cli
