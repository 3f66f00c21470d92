/*
 * Reads a season of results for Python. It gathers the files under the given paths, each once,
 * then runs analysis::readHistory with the interpreter's lock released. The progress callback
 * takes the lock again to call Python and to check for Ctrl+C. A Python error raised there is
 * kept, and the reading is stopped through a stop_source. The error is raised only once the lock
 * is held again, after the rows have been turned into dot-decimal cells. programCacheFolder gives
 * the program's default history-cache path.
 */
#include "Season.h"

#include "FileError.h"
#include "Tables.h"

#include "analysis/HistoryTable.h"
#include "analysis/SubjectHistory.h"
#include "core/ProgramPaths.h"

#include <filesystem>
#include <optional>
#include <set>
#include <stop_token>

namespace qv::python {

namespace {

namespace fs = std::filesystem;

// Every file of every path, each once, in the order given.
std::vector<fs::path> filesOf(
    const std::vector<std::string>& paths, std::vector<analysis::UnreadableFile>& problems)
{
    std::vector<fs::path> files;
    // Duplicates are found by lexically_normal spelling, so "a/./b.csv" and "a/b.csv" count once,
    // and the first spelling is kept. Symlinks are not resolved, since lexically_normal never
    // looks at the disk.
    std::set<fs::path> seen;
    for (const std::string& path : paths) {
        // The error_code overload does not throw, so a path that cannot be examined is not treated
        // as a folder here.
        if (std::error_code error;
            fs::is_directory(path, error) && !analysis::isSubjectFolder(path))
            throw FileError(path + ": " + std::string(analysis::kNotASubjectsFolder));
        for (fs::path& file : analysis::historyFiles(path, &problems))
            if (seen.insert(file.lexically_normal()).second)
                files.push_back(std::move(file));
    }
    return files;
}

} // namespace

py::dict readSeason(const std::vector<std::string>& paths,
    const analysis::PushDetectionSettings& settings, const std::string& cacheFolder,
    const py::object& progress)
{
    std::vector<analysis::UnreadableFile> problems;
    std::vector<analysis::HistoryCells> rows;
    std::string cacheError;
    std::optional<py::error_already_set> raised;
    {
        py::gil_scoped_release unlocked;
        const std::vector<fs::path> files = filesOf(paths, problems);
        std::stop_source stop;
        const analysis::HistoryOptions options { settings, cacheFolder,
            [&](std::size_t done, std::size_t total) {
                // readHistory calls this on a thread without the lock, and calling Python or
                // checking signals needs it.
                const py::gil_scoped_acquire locked;
                try {
                    if (!progress.is_none())
                        progress(done, total);
                    // Runs pending signal handlers; Ctrl+C raises KeyboardInterrupt, which is
                    // carried out as error_already_set.
                    if (PyErr_CheckSignals() != 0)
                        throw py::error_already_set();
                } catch (py::error_already_set& error) {
                    // Only the first error is kept; a later one only asks again for a stop.
                    if (!raised)
                        raised.emplace(std::move(error));
                    stop.request_stop();
                }
            } };
        const analysis::History history = analysis::readHistory(files, options, stop.get_token());
        problems.insert(problems.end(), history.unreadable.begin(), history.unreadable.end());
        cacheError = history.cacheError;
        const DotDecimals dot;
        rows.reserve(history.rows.size());
        for (const analysis::HistoryRow& row : history.rows)
            rows.push_back(analysis::historyCells(row, analysis::DecimalMark::Dot));
    }
    // The kept error is raised here, where the lock is held again, so Python sees the callback's
    // own exception.
    if (raised)
        throw std::move(*raised);
    py::list unreadable;
    for (const analysis::UnreadableFile& problem : problems)
        unreadable.append(py::make_tuple(problem.file.string(), problem.reason));
    py::dict season;
    season["columns"] = tableColumns(analysis::kHistoryColumns, rows);
    season["unreadable"] = unreadable;
    season["cache_error"] = cacheError;
    return season;
}

std::string programCacheFolder()
{
    // An empty argument gives the per-user default paths.
    return core::programPathsFor({}).historyCachePath.string();
}

} // namespace qv::python
