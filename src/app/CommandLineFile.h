#pragma once

#include "results/FileTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qv::app {

class CMainFrame;

// A measurement file named on the command line, as a file manager passes a
// double-clicked one: *.qvd opens as Open does, *.cv2 as Open Power.
struct MeasurementArgument {
    QString path;
    results::OpenCommand command;
};

// The program's arguments (the program name first): the one argument after
// the options, when it names an existing measurement file.
std::optional<MeasurementArgument> measurementFileArgument(const QStringList& arguments);

// Opens that file in the frame without the file dialog; nothing otherwise.
void openCommandLineFile(CMainFrame& frame, const QStringList& arguments);

} // namespace qv::app
