/*
 * Picks a measurement file out of the program's arguments and opens it in the main frame.
 * Arguments beginning with two dashes are skipped. The file opens only when exactly one other
 * argument remains and it names an existing file.
 */
#include "CommandLineFile.h"

#include "MainFrame.h"

#include <QFileInfo>

namespace qv::app {

std::optional<MeasurementArgument> measurementFileArgument(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(QLatin1String("--")))
            rest << arguments[i];
    if (rest.size() != 1 || !QFileInfo(rest[0]).isFile())
        return std::nullopt;
    // Any other file opens as Open would, which says when it is no measurement.
    if (QFileInfo(rest[0]).suffix().toLower() == QLatin1String("cv2"))
        return MeasurementArgument { rest[0], results::OpenCommand::OpenPower };
    return MeasurementArgument { rest[0], results::OpenCommand::Open };
}

void openCommandLineFile(CMainFrame& frame, const QStringList& arguments)
{
    if (const auto file = measurementFileArgument(arguments))
        frame.openMeasurementFile(file->path, file->command);
}

} // namespace qv::app
