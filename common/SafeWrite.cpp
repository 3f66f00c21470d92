#include "common/SafeWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

WriteOutcome failed(WriteOutcome::Stage stage, int error)
{
    return { stage, error };
}

// Opened exclusively under a fresh name, so two writers never share one; the
// mode 0666 lets the umask decide as for any new file.
int createTemporary(const std::filesystem::path& target, std::string& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = target.string() + ".tmp" + std::to_string(::getpid()) + "-"
            + std::to_string(random());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The rename is only durable once the folder is.
void syncFolderOf(const std::filesystem::path& target)
{
    syncFolder(target.has_parent_path() ? target.parent_path() : ".");
}

// `bytes` into the new file `path` open as `fd`, flushed to disk when
// `flush`, and closed; the file is removed again on failure.
WriteOutcome fill(int fd, const std::string& path, std::string_view bytes, bool flush)
{
    bool ok = writeAll(fd, bytes) && (!flush || ::fsync(fd) == 0);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        return failed(WriteOutcome::WriteFailed, error);
    }
    return {};
}

// `bytes` in a fresh temporary file beside `target`, flushed to disk, with
// `mode` when given; removed again on failure.
WriteOutcome writeTemporary(const std::filesystem::path& target, std::string_view bytes,
    std::optional<mode_t> mode, std::string& temporary)
{
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failed(WriteOutcome::NotCreated, errno);
    if (mode)
        ::fchmod(fd, *mode);
    return fill(fd, temporary, bytes, true);
}

} // namespace

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string WriteOutcome::message(const std::filesystem::path& target) const
{
    return target.string() + ": " + std::strerror(error);
}

WriteOutcome replaceFile(const std::filesystem::path& target, std::string_view bytes)
{
    // The entry itself, never what a link in its place names: a link is
    // replaced by the file, anything else that is not a regular file is
    // left alone (EPERM: a FIFO or a device is no file to replace).
    struct stat existing { };
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failed(WriteOutcome::NotCreated, EISDIR);
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
        return failed(WriteOutcome::NotCreated, EPERM);
    const bool keepMode = exists && S_ISREG(existing.st_mode);

    std::string temporary;
    const WriteOutcome written = writeTemporary(target, bytes,
        keepMode ? std::optional<mode_t>(existing.st_mode & 07777) : std::nullopt, temporary);
    if (!written.written())
        return written;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(WriteOutcome::WriteFailed, error);
    }
    syncFolderOf(target);
    return {};
}

WriteOutcome createFile(const std::filesystem::path& target, std::string_view bytes)
{
    std::string temporary;
    const WriteOutcome written = writeTemporary(target, bytes, std::nullopt, temporary);
    if (!written.written())
        return written;
    // Put in place only under a free name; where the file system cannot
    // rename that way, a hard link does the same.
    int result
        = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        result = ::link(temporary.c_str(), target.c_str());
        if (result == 0)
            ::unlink(temporary.c_str());
    }
    if (result != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(
            error == EEXIST ? WriteOutcome::NotCreated : WriteOutcome::WriteFailed, error);
    }
    syncFolderOf(target);
    return {};
}

bool replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string* error)
{
    const WriteOutcome outcome = replaceFile(target, bytes);
    if (!outcome.written() && error)
        *error = outcome.message(target);
    return outcome.written();
}

WriteOutcome writeNewFile(const std::filesystem::path& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(WriteOutcome::NotCreated, errno);
    return fill(fd, target.string(), bytes, false);
}

bool syncPaths(const std::vector<std::filesystem::path>& paths, int& error)
{
    if (paths.empty())
        return true;
    const int first = ::open(paths.front().c_str(), O_RDONLY | O_CLOEXEC);
    if (first < 0) {
        error = errno;
        return false;
    }
    const int synced = ::syncfs(first);
    error = synced == 0 ? 0 : errno;
    ::close(first);
    if (synced == 0 || (error != ENOSYS && error != EINVAL))
        return synced == 0;
    for (const std::filesystem::path& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            error = errno;
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        ::close(fd);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace common
