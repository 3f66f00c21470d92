#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv::core {

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and
// renames it over `target`, so a crash or a full disk never leaves a damaged
// file where a good one was. On failure the target is untouched, the
// temporary file is removed and `error` (when given) says what went wrong.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error = nullptr);

} // namespace qv::core
