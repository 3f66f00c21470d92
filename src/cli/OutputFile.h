#pragma once

#include "CliSupport.h"

#include "common/SafeWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The file a command writes: never one it reads, never one it did not
// make unless --force, and checked before any work is done. Header-only so
// each command file stays self-registering.
namespace qv::cli {

// Why `out` must not be written, empty when it may: it is one of `inputs`
// (the same file by device and inode, whatever the names, --force or not),
// a folder or no regular file, an existing file without `force`, or its
// folder is missing or not writable.
inline std::string outputRefusal(
    const std::filesystem::path& out, const std::vector<std::filesystem::path>& inputs, bool force)
{
    struct stat target { };
    if (::stat(out.c_str(), &target) == 0) {
        for (const std::filesystem::path& input : inputs) {
            struct stat read { };
            if (::stat(input.c_str(), &read) == 0 && read.st_dev == target.st_dev
                && read.st_ino == target.st_ino)
                return "is the file " + printable(input.string())
                    + " that the command reads; choose another file";
        }
        if (S_ISDIR(target.st_mode))
            return std::strerror(EISDIR);
        if (!S_ISREG(target.st_mode))
            return "not a regular file";
        if (!force)
            return "exists; --force overwrites it";
        return {};
    }
    const std::filesystem::path folder = out.has_parent_path() ? out.parent_path() : ".";
    struct stat place { };
    if (::stat(folder.c_str(), &place) != 0)
        return "the folder " + printable(folder.string()) + ": " + std::strerror(errno);
    if (!S_ISDIR(place.st_mode))
        return printable(folder.string()) + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + printable(folder.string()) + ": " + std::strerror(errno);
    return {};
}

// Writes `bytes` to `out` through a temporary file: over an existing file
// with `force`, else only as a new file (one that appeared since the check
// is left alone). False, with the reason in `error`, when it failed.
inline bool writeOutput(
    const std::filesystem::path& out, std::string_view bytes, bool force, std::string& error)
{
    const common::WriteOutcome outcome
        = force ? common::replaceFile(out, bytes) : common::createFile(out, bytes);
    if (outcome.written())
        return true;
    error = printable(out.string()) + ": "
        + (outcome.error == EEXIST ? std::string("appeared meanwhile; --force overwrites it")
                                   : std::string(std::strerror(outcome.error)));
    return false;
}

} // namespace qv::cli
