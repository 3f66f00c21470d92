/*
 * Replaces a file's contents in one step: the bytes go to a sibling file that mkostemp names
 * uniquely, are written in full and fsynced, and the sibling is then renamed over the target. The
 * folder is fsynced last so the rename survives a crash. A link is resolved first so the file it
 * names is replaced, and a target that is not a regular file is refused before anything is
 * created. Failures before the temporary file exists give NotCreated; later ones give WriteFailed,
 * after the temporary file is removed.
 */
#include "SaveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::results {

namespace {

SaveOutcome failed(SaveOutcome::Stage stage, int error)
{
    return { stage, error };
}

// write may take fewer bytes than asked, so the loop skips past what it wrote until nothing
// remains; a call interrupted by a signal is tried again.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncFolder(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SaveOutcome saveFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    // Saving over a link replaces the file it names, not the link.
    std::error_code ec;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        target = std::filesystem::weakly_canonical(path, ec);
        if (ec)
            return failed(SaveOutcome::NotCreated, ec.value());
    }

    struct stat existing { };
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return failed(SaveOutcome::NotCreated, EISDIR);

    // mkostemp replaces the six X's, and the temporary file lies in the target's own folder, so
    // rename moves it within one file system.
    std::string temporary = target.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(SaveOutcome::NotCreated, errno);
    // mkostemp creates the file 0600; keep the target's mode, or the usual one.
    ::fchmod(fd, exists ? existing.st_mode & 07777 : 0644);

    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return failed(SaveOutcome::WriteFailed, error);
    }
    if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(SaveOutcome::WriteFailed, error);
    }
    syncFolder(target);
    return {};
}

} // namespace qv::results
