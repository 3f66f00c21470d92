#include "Messages.h"

#include <cerrno>

namespace qv::results {

std::string pastEndMessage(const std::string& path)
{
    return "An attempt was made to access " + path + " past its end.";
}

std::string fileErrorMessage(int error, const std::string& path)
{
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

} // namespace qv::results
