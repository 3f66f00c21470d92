#pragma once

#include "KadrixSubjectRegister.h"
#include "MeasuringUnit.h"
#include "Startup.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace qv::core {
class Reporter;
struct Workspace;
} // namespace qv::core

namespace qv::app {

class CMainFrame;
class OperatorPrompts;

// One run of the program from start to end: what start-up does before the
// window (paths, calibration file, number format, subject register, data
// folder, measuring unit), the main window, and the end.
class Program {
public:
    // Messages and dialogs go to `prompts`; the program shows message boxes
    // when it is null.
    Program(const QString& executableDirectory, const QStringList& arguments,
        OperatorPrompts* prompts = nullptr);
    ~Program();

    // Shows the main window, offers a recording left by a crash and opens a
    // measurement named on the command line.
    CMainFrame& showFrame();
    // The normal end: the calibration file is written back.
    void end();

private:
    QStringList arguments_;
    StartupContext startup_;
    std::unique_ptr<core::Workspace> workspace_;
    std::unique_ptr<core::Reporter> messageBoxes_;
    OperatorPrompts* prompts_;
    KadrixSubjectRegister kadrixRegister_;
    SubjectRegister* subjects_ = nullptr;
    // A command-line subject the register does not hold.
    std::string subjectNote_;
    MeasuringUnit unit_;
    // last: the window goes before the unit it records from
    std::unique_ptr<CMainFrame> frame_;
};

} // namespace qv::app
