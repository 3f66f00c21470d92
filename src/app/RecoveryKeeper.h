#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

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
    // Where the register keeps the subject being recorded (empty when no
    // register subject is chosen); asked at each keep.
    void setSubjectFolderSource(std::function<std::string()> source)
    {
        subjectFolderSource_ = std::move(source);
    }
    // Writes the held measurement with its first `attempts` attempts, and
    // beside it the register subject's folder, which the file has no room
    // for.
    void keep(int32_t attempts);
    void drop();
    // The register subject's folder kept with the measurement last offered
    // back; empty when none was kept.
    const std::string& restoredSubjectFolder() const { return restoredSubjectFolder_; }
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
    std::filesystem::path subjectPath() const;
    void restoreSubjectFolder();

    core::Workspace& ws_;
    std::filesystem::path path_;
    std::function<std::string()> subjectFolderSource_;
    std::string restoredSubjectFolder_;
};

} // namespace qv::app
