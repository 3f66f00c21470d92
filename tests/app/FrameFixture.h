#pragma once

#include "support/ScriptedPrompts.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/ThalvimorView.h"

#include "core/Workspace.h"
#include "results/MeasurementFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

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

    // Writes a measurement of `attempts` attempts of `samples` samples
    // (force 500 + 300 sin, speed 3 km/h) and returns its path.
    QString writeMeasurement(const QString& name, int attempts = 2, int32_t samples = 10000)
    {
        qv::core::Workspace source;
        auto& r = source.record;
        r.testCalibration.speedFactor = 360.0f;
        r.attemptCount = attempts;
        r.testDateTime = 1300000000;
        source.subjectDetails.name = "Family Given";
        for (int a = 0; a < attempts; ++a) {
            r.sampleCount[std::size_t(a)] = samples;
            for (int32_t i = 0; i <= samples; ++i) {
                r.samples.force(a)[i] = int32_t(500 + 300 * std::sin(i / (300.0 + 100 * a)));
                r.samples.speed(a)[i] = 120;
            }
        }
        const QString path = dir.filePath(name);
        qv::results::writeMeasurementFile(path.toStdString(), source, prompts);
        return path;
    }

    // Writes one attempt whose samples are `forces` (raw units of
    // `forceFactor` N) at 18 km/h, so that each digital row at 1 ms holds a
    // chosen force and power (5 W per N).
    QString writeSamples(const QString& name, const std::vector<int32_t>& forces, float forceFactor)
    {
        qv::core::Workspace source;
        auto& r = source.record;
        r.testCalibration.forceFactor = forceFactor;
        r.testCalibration.speedFactor = 360.0f;
        r.attemptCount = 1;
        r.testDateTime = 1300000000;
        source.subjectDetails.name = "Family Given";
        r.sampleCount[0] = int32_t(forces.size());
        for (std::size_t i = 0; i <= forces.size(); ++i) {
            r.samples.force(0)[i] = i < forces.size() ? forces[i] : 0;
            r.samples.speed(0)[i] = 20;
        }
        const QString path = dir.filePath(name);
        qv::results::writeMeasurementFile(path.toStdString(), source, prompts);
        return path;
    }

    // Opens a file through the Open command with the scripted dialog.
    void open(const QString& path)
    {
        prompts.fileNames.push_back(path);
        frame->runCommand(qv::app::cmd::Open);
    }
};
