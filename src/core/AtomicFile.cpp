/*
 * Replaces a file's contents in one step. The bytes go to a temporary file beside the target,
 * which is given the target's mode, fully written, flushed to disk, closed and renamed over the
 * target. Any failed step removes the temporary file and reports the target's path with the
 * system's reason.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::core {

namespace {

bool fail(std::string* error, const std::string& what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
    return false;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // An interrupted write is retried. Any other failure leaves errno set for the caller.
            // Short writes simply loop on the remaining bytes.
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error)
{
    // The temporary file sits beside the target so the rename stays within one file system.
    std::string tmpl = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return fail(error, target.string(), errno);

    // mkstemp creates the file 0600; keep the target's mode, or the usual one.
    struct stat existing {};
    ::fchmod(fd, ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644);

    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // errno is saved first because close and unlink may change it.
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        return fail(error, target.string(), err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return fail(error, target.string(), err);
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return fail(error, target.string(), err);
    }
    return true;
}

} // namespace qv::core
