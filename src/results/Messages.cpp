/*
 * Turns errno values and messages from the measurement file reader into operator text that names
 * the file. refusalReason adds a cause to two of the reader's messages, and for a failed open it
 * probes the path again with openFailure.
 */
#include "Messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::results {

std::string pastEndMessage(const std::string& path)
{
    return "An attempt was made to access " + path + " past its end.";
}

std::string fileErrorMessage(int error, const std::string& path)
{
    // Quota and file-size limits read as a full disk, like ENOSPC. Permission and read-only errors
    // read as a denial. Any errno not listed gets the unspecified text.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Disk full while accessing " + path + ".";
    case EACCES:
    case EPERM:
    case EROFS:
        return "Access to " + path + " was denied.";
    case EIO:
        return "A hardware I/O error was reported while accessing " + path + ".";
    default:
        return "An unspecified error occurred while accessing " + path + ".";
    }
}

std::string openFailure(const std::string& path)
{
    // Checks run from coarse to fine: the stat error, then a directory, then a non-regular file,
    // then a fresh open just to learn its errno. If that open succeeds, no cause is known.
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return "it could not be read";
}

std::string refusalReason(const std::string& message, const std::string& path)
{
    // Compared by content against the string_view constants; any other message passes through
    // unchanged.
    if (message == kErrorOpeningFile)
        return message + ": " + openFailure(path);
    if (message == kIncompatibleData)
        return message + ": not a measurement file, or a damaged one";
    return message;
}

} // namespace qv::results
