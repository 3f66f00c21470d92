// Opens a measurement in the main window the way the operator does and
// shows each report in the results list: saves the window as digital.png,
// summary.png and diagnose.png and each printed page, through "Export
// PDF...", as digital.pdf, summary.pdf and diagnose.pdf in the given folder;
// then the Pushes report of a measurement of regular pushes as
// pushes-report.png and pushes-report.pdf.
#include "FrameFixture.h"
#include "ShotSize.h"

#include "app/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_shot OUTPUT_DIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const QSize size = shotSize(argc, argv, QSize(820, 620));

    FrameFixture f;
    f.frame->resize(size);
    f.ws->settings.graphSettings.axisMax[qv::core::Speed] = 10;
    f.open(f.writeMeasurement(QStringLiteral("Family_Given.qvd"), 3, 10000));
    const struct {
        int command;
        const char* name;
    } reports[] = { { qv::app::cmd::Digital, "digital" }, { qv::app::cmd::Summary, "summary" },
        { qv::app::cmd::DiagnoseGraph, "diagnose" } };
    const auto shoot = [&out](FrameFixture& shown, int command, const QString& name) {
        shown.frame->runCommand(command);
        QTest::qWait(300);
        if (!shown.frame->grab().save(out.filePath(name + QStringLiteral(".png"))))
            return false;
        shown.prompts.fileNames.push_back(out.absoluteFilePath(name + QStringLiteral(".pdf")));
        shown.frame->findChild<QAction*>(QStringLiteral("exportPdf"))->trigger();
        return shown.prompts.messages.isEmpty();
    };
    for (const auto& report : reports)
        if (!shoot(f, report.command, QString::fromLatin1(report.name)))
            return 1;

    FrameFixture pushes;
    pushes.frame->resize(size);
    pushes.open(pushes.writePushMeasurement(QStringLiteral("Pushes.qvd"), 20000));
    return shoot(pushes, qv::app::cmd::PushesReport, QStringLiteral("pushes-report")) ? 0 : 1;
}
