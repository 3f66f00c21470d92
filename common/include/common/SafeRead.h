#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace common {

// Whether a symbolic link as the last part of the path is followed to the
// file it names or refused as not a regular file.
enum class Links { Follow, Refuse };

// A file opened for reading only when it is a regular file no larger than
// the caller allows. The open never blocks (a FIFO or a device in a file's
// place is refused, not waited on), and nothing is read before the checks.
class ReadableFile {
public:
    enum Failure { None, OpenFailed, NotRegular, TooLarge, ReadFailed };

    // Opens `path`; see failure() for the outcome.
    ReadableFile(
        const std::filesystem::path& path, std::uintmax_t maxBytes, Links links = Links::Follow);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool opened() const { return failure_ == None; }
    Failure failure() const { return failure_; }
    // errno of OpenFailed and ReadFailed.
    int error() const { return error_; }
    // The open descriptor (blocking reads), -1 when refused.
    int fd() const { return fd_; }
    // The file's status when opened: size, device, inode, change time.
    const struct stat& status() const { return status_; }

    // The whole file, at most the cap: false (failure ReadFailed or
    // TooLarge, when it grew meanwhile) when it could not be read whole.
    bool readAll(std::string& bytes);

    // Why the file was refused, without its name ("not a regular file",
    // "3221225472 bytes, more than such a file holds (at most 65536)",
    // strerror).
    std::string reason() const;
    // "<path>: <reason>".
    std::string message(const std::filesystem::path& path) const;

private:
    int fd_ = -1;
    Failure failure_ = None;
    int error_ = 0;
    std::uintmax_t maxBytes_ = 0;
    std::uintmax_t size_ = 0; // the size found over the cap
    struct stat status_ { };
};

// The whole of `path` into `bytes` when it is a regular file of at most
// `maxBytes` bytes; else false with "<path>: <reason>" in `error` (when
// given) and `bytes` empty.
bool readFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes,
    std::string* error, Links links = Links::Follow);

} // namespace common
