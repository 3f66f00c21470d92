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

} // namespace qv::results
