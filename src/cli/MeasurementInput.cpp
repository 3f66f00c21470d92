/*
 * Loads a measurement into a new workspace for a command. Legacy names are decoded with
 * --code-page or the default. When reading fails, each of the reader's messages goes to stderr.
 * For reports it also refuses a record for which damagedCalibrationMessage gives a message. Every
 * failure returns null after printing.
 */
#include "MeasurementInput.h"

#include "CliSupport.h"

#include "results/MeasurementFile.h"
#include "results/Messages.h"

#include <iostream>

namespace qv::cli {

std::unique_ptr<core::Workspace> loadMeasurement(
    const std::string& command, const std::string& path, const Arguments& arguments, Use use)
{
    auto workspace = std::make_unique<core::Workspace>();
    CollectedMessages reporter;
    results::MeasurementFileReader reader(arguments.has("code-page")
            ? arguments.options.at("code-page")
            : std::string(results::kDefaultLegacyCodePage));
    const std::string about = aboutFile(command, path);
    if (!reader.read(path, *workspace, reporter)) {
        for (const std::string& message : reporter.messages) {
            // These two messages do not name the file, so they are prefixed with it and turned
            // into a reason about that path.
            if (message == results::kErrorOpeningFile || message == results::kIncompatibleData)
                std::cerr << about << results::refusalReason(message, path) << '\n';
            else // the program's messages that already name the file
                std::cerr << "quorvalenta-cli " << command << ": " << printable(message) << '\n';
        }
        return nullptr;
    }
    if (use == Use::Report) {
        const std::string damaged = results::damagedCalibrationMessage(workspace->record);
        if (!damaged.empty()) {
            std::cerr << about << damaged << '\n';
            return nullptr;
        }
    }
    return workspace;
}

} // namespace qv::cli
