#pragma once

#include "support/MeasurementShapes.h"
#include "support/ScriptedPrompts.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/ThalvimorView.h"

#include "core/Workspace.h"
#include "results/MeasurementFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

// A path of the standard library's as Qt takes it.
inline QString qtPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A main frame over its own workspace, answering through scripted prompts,
// with a data folder in a temporary directory.
struct FrameFixture {
    QTemporaryDir dir;
    std::unique_ptr<qv::core::Workspace> ws = std::make_unique<qv::core::Workspace>();
    qv::app::ScriptedPrompts prompts;
    std::unique_ptr<qv::app::CMainFrame> frame;
    bool exposed = false;

    explicit FrameFixture(qv::app::FrameContext context = {})
    {
        context.dataDirectory = dir.path().toStdString();
        context.prompts = &prompts;
        frame = std::make_unique<qv::app::CMainFrame>(*ws, context);
        frame->show();
        exposed = QTest::qWaitForWindowExposed(frame.get());
    }

    qv::app::CThalvimorView& view() { return *frame->view(); }

    // Saves `measurement` as `name` in the fixture's folder; its path.
    QString write(const QString& name, const SyntheticMeasurement& measurement)
    {
        const QString path = dir.filePath(name);
        measurement.write(path.toStdString(), prompts);
        return path;
    }

    // A measurement of `attempts` attempts of `samples` samples (force
    // 500 + 300 sin, speed 3 km/h).
    QString writeMeasurement(const QString& name, int attempts = 2, int32_t samples = 10000)
    {
        return write(name, waveMeasurement(attempts, samples));
    }

    // Two attempts of `samples` samples: 300 N between pushes and a 500 N
    // half sine of 250 ms every 600 ms, the second attempt's pushes 100 ms
    // later.
    QString writePushMeasurement(const QString& name, int32_t samples = 6000)
    {
        return write(name, pushMeasurement({ 0, -100 }, samples));
    }

    // Opens a file through the Open command with the scripted dialog.
    void open(const QString& path)
    {
        prompts.fileNames.push_back(path);
        frame->runCommand(qv::app::cmd::Open);
    }
};
