/*
 * Gathers a subject's measurement files and turns them into a history of attempts. historyFiles
 * goes from a subject's folder into its program folder's dated subfolders and lists every entry
 * named as a measurement. readHistory then takes each file in turn: it uses the cache when the
 * file's stamp matches, and otherwise reads the file through one FileReading, whose workspace
 * serves every file. A file that fails or holds no attempt goes to the unreadable list in the
 * order given. Every other file gives one row per attempt, and the rows are sorted at the end; the
 * cache is saved once, after the loop.
 */
#include "SubjectHistory.h"

#include "HistoryCache.h"

#include "results/MeasurementFile.h"
#include "results/Messages.h"
#include "results/ReportTables.h"

#include "core/Reporter.h"
#include "core/Workspace.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <system_error>

namespace qv::analysis {

namespace fs = std::filesystem;

namespace {

// The folder the program keeps its measurements in, in each subject's folder.
constexpr const char* kProgramFolder = "QUORVALENTA";
constexpr const char* kSubjectFile = "subject.xml";

// Each byte goes through unsigned char, because std::tolower on a negative char is undefined; this
// lets ".QVD" or ".Cv2" match ".qvd" and ".cv2".
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char ch) { return char(std::tolower(ch)); });
    return text;
}

// YYYY_MM_DD, as the register names a day's folder.
bool isDayFolderName(const std::string& name)
{
    // Only the shape is checked: underscores at index 4 and 7, digits in the other eight places.
    // Month and day ranges are not tested, so "9999_99_99" passes, while a name with dashes fails
    // at index 4.
    if (name.size() != 10 || name[4] != '_' || name[7] != '_')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool isMeasurementName(const fs::path& file)
{
    const std::string extension = lowered(file.extension().string());
    // A name without an extension gives an empty string here and is left out.
    return extension == ".qvd" || extension == ".cv2";
}

// The entries of `folder` whose names `wanted` accepts, whatever they are,
// by name; a folder that cannot be listed is a problem with its reason.
template <typename Wanted>
std::vector<fs::path> entriesOf(
    const fs::path& folder, Wanted wanted, std::vector<UnreadableFile>* problems)
{
    // The error_code overloads do not throw. A failure at construction or at any step ends the
    // loop with what was found so far, and the folder is reported once; with a null `problems` the
    // failure is silent.
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (wanted(it->path()))
            found.push_back(it->path());
    if (error && problems)
        problems->push_back({ folder, "the folder cannot be read: " + error.message() });
    // Sorting by path makes the order of days and files independent of the order the directory
    // iterator yields them.
    std::sort(found.begin(), found.end());
    return found;
}

// Whether `path` names something, a link to nothing included; an entry
// that cannot be looked at counts as there, so its reading says why.
bool present(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing still exists. Any
    // error other than "no such file", for example a refused permission, also counts as present.
    const fs::file_status status = fs::symlink_status(path, error);
    return fs::exists(status) || (error && error != std::errc::no_such_file_or_directory);
}

// Keeps the reader's messages instead of showing them, so they can be turned into the file's
// reason.
struct CollectedMessages : core::Reporter {
    std::vector<std::string> messages;
    void report(const std::string& message) override { messages.push_back(message); }
};

class FileReading {
public:
    // The file's summary, or the reason it cannot be had.
    std::optional<MeasurementSummary> read(
        const fs::path& file, const PushDetectionSettings& settings, std::string& reason)
    {
        // The workspace is made on the first call and then reused for every later file of the same
        // FileReading.
        if (!workspace_)
            workspace_ = std::make_unique<core::Workspace>();
        CollectedMessages reporter;
        if (!reader_.read(file, *workspace_, reporter)) {
            // Each reader message becomes a refusal reason, joined to the others with "; ". If the
            // reader gave no message, the generic incompatible-data reason is used, so a refused
            // file always has a reason.
            for (const std::string& message : reporter.messages)
                reason += (reason.empty() ? "" : "; ")
                    + results::refusalReason(message, file.string());
            if (reason.empty())
                reason = std::string(results::kIncompatibleData);
            return std::nullopt;
        }
        // A file that reads but whose calibration is reported damaged is refused as well; the
        // non-empty message is the reason. On success this leaves `reason` empty.
        reason = results::damagedCalibrationMessage(workspace_->record);
        if (!reason.empty())
            return std::nullopt;
        return summariseMeasurement(*workspace_, settings);
    }

private:
    results::MeasurementFileReader reader_;
    std::unique_ptr<core::Workspace> workspace_; // made on the first file read
};

// The attempt at index 0 becomes attempt 1. Every row carries the file's test date and the kind
// taken from its extension.
void addRows(History& history, const fs::path& file, const MeasurementSummary& summary)
{
    const TestKind kind = kindOfFile(file);
    for (std::size_t a = 0; a < summary.attempts.size(); ++a)
        history.rows.push_back(
            { summary.testDateTime, file, kind, int32_t(a + 1), summary.attempts[a] });
}

} // namespace

std::string_view kindName(TestKind kind)
{
    return kind == TestKind::Power ? "power" : "force";
}

TestKind kindOfFile(const fs::path& file)
{
    // Only .cv2, in any case, is power; .qvd, any other extension and no extension all give force.
    return lowered(file.extension().string()) == ".cv2" ? TestKind::Power : TestKind::Force;
}

History ofKind(const History& history, std::optional<TestKind> kind)
{
    // The whole history is copied, so unreadable, cancelled and cacheError carry over. Without a
    // kind, no row is removed.
    History kept = history;
    if (kind)
        std::erase_if(kept.rows, [kind](const HistoryRow& row) { return row.kind != *kind; });
    return kept;
}

bool isSubjectFolder(const fs::path& folder)
{
    // Either marker is enough, and an entry that cannot be looked at still counts as there.
    return present(folder / kSubjectFile) || present(folder / kProgramFolder);
}

std::vector<fs::path> historyFiles(const fs::path& path, std::vector<UnreadableFile>* problems)
{
    // A path that is not a directory, or whose status cannot be had, stands for itself as one
    // file. A missing path is therefore refused later by the reader.
    std::error_code error;
    if (!fs::is_directory(path, error))
        return { path };
    if (!isSubjectFolder(path)) {
        if (problems)
            problems->push_back({ path, std::string(kNotASubjectsFolder) });
        return {};
    }
    const fs::path program = path / kProgramFolder;
    // A subject's folder without the program folder gives an empty list and no problem.
    if (!present(program))
        return {}; // a subject not tested yet
    std::vector<fs::path> files;
    const auto days = entriesOf(
        program, [](const fs::path& day) { return isDayFolderName(day.filename().string()); },
        problems);
    // The day names have a fixed width and are sorted, so the days come in date order; within each
    // day the files are sorted by name.
    for (const fs::path& day : days) {
        // every entry named as a measurement, so a link to nothing or a FIFO
        // is refused by the reader with its reason, never left out
        const auto measurements = entriesOf(day, isMeasurementName, problems);
        files.insert(files.end(), measurements.begin(), measurements.end());
    }
    return files;
}

History readHistory(
    std::span<const fs::path> files, const HistoryOptions& options, std::stop_token stop)
{
    History history;
    // With an empty cache path no cache exists, so every file is read and nothing is stored.
    std::optional<HistoryCache> cache;
    if (!options.cachePath.empty())
        cache.emplace(options.cachePath, options.detection);
    FileReading reading;
    const std::size_t total = files.size();
    if (options.progress)
        options.progress(0, total);
    for (std::size_t i = 0; i < total; ++i) {
        // The stop is checked only between files, so the file being read is always finished. The
        // progress callback is not called for the files that are skipped.
        if (stop.stop_requested()) {
            history.cancelled = true;
            break;
        }
        const fs::path& file = files[i];
        // Taken before the read: a file that changes meanwhile is read again next time.
        const std::optional<FileStamp> stamp = fileStamp(file);
        // The lookup needs both a stamp and a cache; a file without a stamp is always read and
        // never stored.
        const MeasurementSummary* kept = stamp && cache ? cache->find(file, *stamp) : nullptr;
        std::optional<MeasurementSummary> summary;
        std::string reason;
        if (!kept) {
            summary = reading.read(file, options.detection, reason);
            // When the summary is stored, it is moved into the cache and `kept` points at the
            // cache's copy. Otherwise `kept` points at the local `summary`, which lives until the
            // end of this iteration.
            if (summary && stamp && cache)
                kept = &cache->store(file, *stamp, std::move(*summary));
            else if (summary)
                kept = &*summary;
        }
        // A refused file, a file of no attempts and a file with rows are the three outcomes, so
        // each file lands in exactly one of the two lists.
        if (!kept)
            history.unreadable.push_back({ file, std::move(reason) });
        else if (kept->attempts.empty())
            history.unreadable.push_back({ file, std::string(kNoAttempts) });
        else
            addRows(history, file, *kept);
        if (options.progress)
            options.progress(i + 1, total);
    }
    // The cache is saved after a stop too, so what was read is kept. A save failure only fills
    // cacheError, and the rows stand.
    if (cache)
        cache->save(&history.cacheError);
    // Rows are ordered by test time, then by path, then by attempt; ties are broken so the order
    // is the same on every run. The unreadable list keeps the input order.
    std::sort(
        history.rows.begin(), history.rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
            if (a.testDateTime != b.testDateTime)
                return a.testDateTime < b.testDateTime;
            if (a.file != b.file)
                return a.file < b.file;
            return a.attempt < b.attempt;
        });
    return history;
}

} // namespace qv::analysis
