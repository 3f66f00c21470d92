#pragma once

#include "MeasurementSummary.h"
#include "PushDetectionSettings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace qv::analysis {

enum class TestKind { Force, Power };

// "force" or "power".
std::string_view kindName(TestKind kind);

// A power test is saved as *.cv2, a force test under any other name.
TestKind kindOfFile(const std::filesystem::path& file);

// One attempt of one measurement file.
struct HistoryRow {
    int32_t testDateTime = 0;
    std::filesystem::path file;
    TestKind kind = TestKind::Force;
    int32_t attempt = 1; // counted from 1
    AttemptSummary figures;
};

// A file or folder the history could not take, with the reason: a file the
// reader refused, a file of no attempts, a folder that cannot be listed.
struct UnreadableFile {
    std::filesystem::path file;
    std::string reason;
};

struct History {
    std::vector<HistoryRow> rows; // by date, then file, then attempt
    std::vector<UnreadableFile> unreadable; // in the order the files were given
    bool cancelled = false; // stopped before every file was read
    std::string cacheError; // why the cache could not be kept; the rows stand
};

// The history with only the rows of tests of `kind` (all of them without
// one), so that a force test's figures never join a power test's on one
// trend; the unreadable files and notes stay.
History ofKind(const History& history, std::optional<TestKind> kind);

struct HistoryOptions {
    PushDetectionSettings detection = {};
    // The per-user cache folder (ProgramPaths::historyCachePath); empty
    // reads every file and keeps nothing.
    std::filesystem::path cachePath = {};
    // Called with the number of files done and of all files, before the
    // first and after each one, on the reading thread.
    std::function<void(std::size_t done, std::size_t total)> progress = {};
};

// The reasons the history gives for what it cannot take.
inline constexpr std::string_view kNoAttempts = "the measurement holds no attempt";
inline constexpr std::string_view kNotASubjectsFolder
    = "not a subject's folder: it holds neither subject.xml nor a QUORVALENTA folder";

// Whether `folder` is a subject's: it holds subject.xml or the program's
// QUORVALENTA folder.
bool isSubjectFolder(const std::filesystem::path& folder);

// The measurement files of `path`: for a subject's folder every entry named
// *.qvd or *.cv2 in its program's dated folders (QUORVALENTA/YYYY_MM_DD), by
// name, whatever it is, so that the reader says why a link or a FIFO is no
// measurement; anything else stands for itself, so a file that is not there
// is reported by the reader like any other refused file. A folder that is
// not a subject's, and a folder that cannot be listed, go into `problems`
// with the reason.
std::vector<std::filesystem::path> historyFiles(
    const std::filesystem::path& path, std::vector<UnreadableFile>* problems = nullptr);

// Every attempt of `files`, each file read as the program reads it, its
// results as the Summary table computes them and its pushes found with the
// detection levels; a file whose stamp the cache holds is not read again.
// A file that cannot be read or holds no attempt is listed as unreadable.
// Meant for a worker thread: a stop request ends it after the current file
// with what was read so far (and keeps that in the cache).
History readHistory(std::span<const std::filesystem::path> files, const HistoryOptions& options,
    std::stop_token stop = {});

} // namespace qv::analysis
