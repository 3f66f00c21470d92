/*
 * Opens a path for reading and keeps it only when it is a regular file no larger than a byte cap.
 * Otherwise it records which check failed, the errno and the size seen. readAll then reads the
 * open file whole, still holding the cap if the file grew after the open, and sets the same
 * failure state when it does not succeed. reason and message turn that state into text, and
 * readFile runs the constructor, readAll and message in that order for one-off use.
 */
#include "common/SafeRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace common {

ReadableFile::ReadableFile(const std::filesystem::path& path, std::uintmax_t maxBytes, Links links)
    : maxBytes_(maxBytes)
{
    // O_NONBLOCK so that opening a FIFO returns at once instead of waiting
    // for a writer; the checks below refuse it before any read.
    const int flags
        = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    fd_ = ::open(path.c_str(), flags);
    if (fd_ < 0) {
        error_ = errno;
        // O_NOFOLLOW met a link: that is a file of the wrong kind, not an error.
        failure_ = error_ == ELOOP && links == Links::Refuse ? NotRegular : OpenFailed;
        if (failure_ == NotRegular)
            error_ = 0;
        return;
    }
    if (::fstat(fd_, &status_) != 0) {
        error_ = errno;
        failure_ = OpenFailed;
    } else if (!S_ISREG(status_.st_mode)) {
        failure_ = NotRegular;
        // EISDIR is kept only for a directory, so reason gives the system's text for it and a
        // fixed text for every other kind of file.
        error_ = S_ISDIR(status_.st_mode) ? EISDIR : 0;
    } else if (static_cast<std::uintmax_t>(status_.st_size) > maxBytes_) {
        failure_ = TooLarge;
        size_ = static_cast<std::uintmax_t>(status_.st_size);
    } else {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return;
    }
    ::close(fd_);
    fd_ = -1;
}

ReadableFile::~ReadableFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ReadableFile::readAll(std::string& bytes)
{
    bytes.clear();
    if (fd_ < 0)
        return false;
    // The size of the open may have changed since: read to the end, but never
    // past the cap.
    bytes.resize(static_cast<std::size_t>(status_.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes_) {
                size_ = bytes.size();
                failure_ = TooLarge;
                bytes.clear();
                return false;
            }
            // Doubling stops at the cap plus one, so filling that buffer shows the file is too
            // large. With a cap of 1000 and a 600-byte file that grew, the 601-byte buffer becomes
            // min(1001, 1202) = 1001.
            bytes.resize(std::min<std::uintmax_t>(maxBytes_ + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd_, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            failure_ = ReadFailed;
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes_) {
        size_ = got;
        failure_ = TooLarge;
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

std::string ReadableFile::reason() const
{
    switch (failure_) {
    case None:
        return {};
    case NotRegular:
        return error_ == EISDIR ? std::strerror(EISDIR) : "not a regular file";
    case TooLarge:
        return std::to_string(size_) + " bytes, more than such a file holds (at most "
            + std::to_string(maxBytes_) + ")";
    case OpenFailed:
    case ReadFailed:
        break;
    }
    return std::strerror(error_);
}

std::string ReadableFile::message(const std::filesystem::path& path) const
{
    return path.string() + ": " + reason();
}

bool readFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
    std::string* error, Links links)
{
    ReadableFile file(path, maxBytes, links);
    if (file.readAll(bytes))
        return true;
    // error may be null; it is written only on failure.
    if (error)
        *error = file.message(path);
    return false;
}

} // namespace common
