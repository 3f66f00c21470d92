#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// How a replacement went: the operator is told differently when the file
// could not be created at all and when writing it failed afterwards.
struct WriteOutcome {
    enum Stage { Written, NotCreated, WriteFailed } stage = Written;
    int error = 0; // errno of the failure

    bool written() const { return stage == Written; }
    // "<path>: <strerror>" of a failure.
    std::string message(const std::filesystem::path& target) const;
};

// Writes all of `bytes` to `fd`, across short writes and interruptions;
// false with errno set when the descriptor takes no more.
bool writeAll(int fd, std::string_view bytes);

// Replaces `target` with `bytes` so that a crash, a full disk or a lost
// power supply leaves either the old file or the new one, never a part:
// the bytes go to a temporary file in the same folder, are flushed to disk
// and renamed over the target, then the folder is flushed. The directory
// entry itself is replaced, so nothing is ever written outside the target's
// folder: a symbolic link of that name becomes the new file and the file it
// named stays as it was; a folder (EISDIR) or any other entry that is not a
// regular file (EPERM: a FIFO, a device) is refused. A new file gets the
// usual mode under the umask, a replaced one keeps its mode. On failure the
// target is untouched and the temporary file removed.
WriteOutcome replaceFile(const std::filesystem::path& target, std::string_view bytes);

// Writes `target` as replaceFile does, but only as a new file: when a file
// of that name exists, also one that appeared while the bytes were
// written, it is left alone and the outcome is NotCreated with EEXIST.
WriteOutcome createFile(const std::filesystem::path& target, std::string_view bytes);

// The same, with the failure as a message in `error` (when given).
bool replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string* error);

// Writes `bytes` as a new file (EEXIST when the name is taken) without
// flushing it to disk: for a file inside a folder that is itself built
// under a temporary name and renamed into place once syncPaths has flushed
// it, so that many such files take one pass of flushes instead of a wait
// each. On failure no file of that name is left.
WriteOutcome writeNewFile(const std::filesystem::path& target, std::string_view bytes);

// Flushes `paths` (files and folders of one file system) to disk: with one
// flush of that file system (syncfs), which for many small new files is one
// wait instead of one each, or where it has none, each path on its own.
// False with the errno of the failure in `error`.
bool syncPaths(const std::vector<std::filesystem::path>& paths, int& error);

// Flushes a folder's entries to disk, so that a rename into it lasts. A
// folder that cannot be synced (some network shares) is let be: what was
// renamed is in place all the same.
void syncFolder(const std::filesystem::path& folder);

} // namespace common
