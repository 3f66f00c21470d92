/*
 * Turns a range of a measurement's attempts, numbered from 1 with first to last inclusive, into
 * push output for an export. analysed splits each attempt of the range into its pushes;
 * pushesExportCsv puts a one-field record with the detection stamp before the push CSV, and
 * pushesSheet keeps the stamp apart with one row per push. pushesCsvPath names the CSV beside the
 * file it goes with.
 */
#include "PushesExport.h"

#include "analysis/AttemptPushes.h"
#include "results/CsvExport.h"

namespace qv::cli {

namespace {

std::vector<analysis::AttemptPushes> analysed(const core::Workspace& measurement,
    const analysis::PushDetectionSettings& settings, int first, int last)
{
    std::vector<analysis::AttemptPushes> attempts;
    // Inclusive and from 1: first 2, last 3 analyse attempts 1 and 2 from 0; first above last
    // gives no attempts.
    for (int a = first; a <= last; ++a)
        attempts.push_back(analysis::analyseAttempt(measurement, a - 1, settings));
    return attempts;
}

} // namespace

std::filesystem::path pushesCsvPath(const std::filesystem::path& out)
{
    // "/data/run.pdf" gives "/data/run-pushes.csv"; a bare "run.pdf" gives "run-pushes.csv".
    return out.parent_path() / (out.stem().string() + "-pushes.csv");
}

std::string pushesExportCsv(const core::Workspace& measurement,
    const analysis::PushDetectionSettings& settings, int first, int last)
{
    std::string text;
    const std::string stamp = analysis::detectionStamp(settings);
    results::appendCsvRecord(text, std::span(&stamp, 1));
    return text + analysis::pushesCsv(analysed(measurement, settings, first, last), first);
}

PushesSheet pushesSheet(const core::Workspace& measurement,
    const analysis::PushDetectionSettings& settings, int first, int last)
{
    PushesSheet sheet { analysis::detectionStamp(settings), {} };
    const auto attempts = analysed(measurement, settings, first, last);
    for (std::size_t a = 0; a < attempts.size(); ++a)
        for (std::size_t p = 0; p < attempts[a].pushes.size(); ++p)
            sheet.rows.push_back(
                analysis::pushRow(first + int(a), int(p + 1), attempts[a].pushes[p]));
    return sheet;
}

} // namespace qv::cli
