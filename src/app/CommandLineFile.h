#pragma once

#include "results/FileTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qv::app {

class CMainFrame;

// A measurement file named on the command line, as a file manager passes a
// double-clicked one: *.cv2 opens as Open Power does, any other file as Open.
struct MeasurementArgument {
    QString path;
    results::OpenCommand command;
};

// The program's arguments (the program name first): the one argument after
// the options, when it names an existing file.
std::optional<MeasurementArgument> measurementFileArgument(const QStringList& arguments);

// Opens that file in the frame without the file dialog; nothing otherwise.
void openCommandLineFile(CMainFrame& frame, const QStringList& arguments);

} // namespace qv::app
