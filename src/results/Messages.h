#pragma once

#include <string>
#include <string_view>

namespace qv::results {

// Operator messages of the measurement file, word for word.
inline constexpr std::string_view kFileSaveError = "File Save Error";
inline constexpr std::string_view kErrorOpeningFile = "Error opening file";
inline constexpr std::string_view kIncompatibleData = "Incompatible data";

// "An attempt was made to access <path> past its end."
std::string pastEndMessage(const std::string& path);

// The file-error text for a failed write (errno `error`) with the path,
// e.g. "Disk full while accessing <path>."
std::string fileErrorMessage(int error, const std::string& path);

// Why a file could not be opened for reading: the system's error text, or
// "not a regular file".
std::string openFailure(const std::string& path);

// A message of the measurement file reader about `path` as one line of a
// list of refused files: "Error opening file: <why>", "Incompatible data:
// not a measurement file, or a damaged one"; the other messages already
// name the file and stay as they are.
std::string refusalReason(const std::string& message, const std::string& path);

} // namespace qv::results
