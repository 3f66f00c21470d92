// Runs a force test on the simulated unit in the main window (Perform with
// 10 s and 50 N, START) and saves the window as live.png in the given folder
// while the attempt is being recorded.
#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/MainFrame.h"
#include "app/MeasuringUnit.h"
#include "app/PerformDlg.h"
#include "app/ScriptedPrompts.h"

#include "core/Workspace.h"
#include "link/UnitLink.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace qv::app;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: live_shot OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    QTemporaryDir data;
    auto ws = std::make_unique<qv::core::Workspace>();
    ScriptedPrompts prompts;
    MeasuringUnit unit = openMeasuringUnit(*ws, "simulator", {}, {}, prompts);
    FrameContext context;
    context.dataDirectory = data.path().toStdString();
    context.prompts = &prompts;
    context.unitLink = unit.link.get();
    context.simulatedUnit = unit.simulator != nullptr;
    CMainFrame frame(*ws, context);
    frame.resize(820, 620);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;

    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<CPerformDlg*>(QApplication::activeModalWidget())) {
            dialog->field(CPerformDlg::kTimeId)->setText(QStringLiteral("10"));
            dialog->field(CPerformDlg::kStartForceId)->setText(QStringLiteral("50"));
            dialog->accept();
        }
    });
    frame.runCommand(cmd::Perform);
    if (!frame.dialogBar())
        return 1;
    qobject_cast<QPushButton*>(frame.dialogBar()->control(cmd::Start))->click();
    QTest::qWait(6000);
    const bool saved = frame.grab().save(out.filePath(QStringLiteral("live.png")));
    prompts.answers.push_back(false);
    frame.close();
    return saved && prompts.messages.isEmpty() ? 0 : 1;
}
