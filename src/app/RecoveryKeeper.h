#pragma once

#include <cstdint>
#include <filesystem>

namespace qv::core {
struct Workspace;
}

namespace qv::results {
class MeasurementFileReader;
}

namespace qv::app {

class OperatorPrompts;

// The recovery file of an unsaved recording: kept whenever an attempt
// ends while the held data are unsaved, dropped once they are saved or
// given up, and offered back when the program starts after a crash.
class RecoveryKeeper {
public:
    // An empty path keeps nothing.
    RecoveryKeeper(core::Workspace& workspace, std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    // Writes the held measurement with its first `attempts` attempts.
    void keep(int32_t attempts);
    void drop();
    // Asks whether to restore a recovery file left behind; Yes reads it
    // into the workspace (true), No deletes it. A file that cannot be read
    // whole is never deleted: it is kept aside under a dated name, the
    // operator is told where, and the attempts it holds complete are
    // offered back.
    bool offer(OperatorPrompts& prompts, results::MeasurementFileReader& reader);

private:
    bool offerDamaged(OperatorPrompts& prompts, results::MeasurementFileReader& reader);
    // Renames the file beside itself with the date; where it is now.
    std::filesystem::path keepAside() const;

    core::Workspace& ws_;
    std::filesystem::path path_;
};

} // namespace qv::app
