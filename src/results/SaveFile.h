#pragma once

#include <filesystem>
#include <string_view>

namespace qv::results {

// Outcome of a save: the operator is told differently when the file could
// not be created at all and when writing it failed afterwards.
struct SaveOutcome {
    enum Stage { Saved, NotCreated, WriteFailed } stage = Saved;
    int error = 0; // errno of the failure
};

// Writes `bytes` to a temporary file beside `target`, flushes it, renames it
// over `target` and flushes the folder. On failure the target is untouched
// and the temporary file removed.
SaveOutcome saveFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace qv::results
