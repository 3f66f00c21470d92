#include "RecoveryKeeper.h"

#include "OperatorPrompts.h"

#include "core/Workspace.h"
#include "results/MeasurementFile.h"
#include "results/RecoveryFile.h"

#include <memory>
#include <system_error>

namespace qv::app {

RecoveryKeeper::RecoveryKeeper(core::Workspace& workspace, std::filesystem::path path)
    : ws_(workspace)
    , path_(std::move(path))
{
}

void RecoveryKeeper::keep(int32_t attempts)
{
    if (path_.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    results::writeRecoveryFile(path_, ws_, attempts);
}

void RecoveryKeeper::drop()
{
    if (path_.empty())
        return;
    std::error_code error;
    std::filesystem::remove(path_, error);
}

bool RecoveryKeeper::offer(OperatorPrompts& prompts, results::MeasurementFileReader& reader)
{
    std::error_code error;
    if (path_.empty() || !std::filesystem::is_regular_file(path_, error))
        return false;
    // Read aside first: the question names what the file holds.
    auto found = std::make_unique<core::Workspace>();
    if (!reader.read(path_, *found, prompts)) {
        drop(); // damaged: nothing in it to restore
        return false;
    }
    if (!prompts.askYesNo(QString::fromStdString(results::recoveryQuestion(*found)))) {
        drop();
        return false;
    }
    return reader.read(path_, ws_, prompts);
}

} // namespace qv::app
