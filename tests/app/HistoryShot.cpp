// Opens Subject > History over a register of a season's test days and
// saves the window as history.png and its trend page, through its "Export
// PDF...", as history.pdf in the given folder.
#include "FrameFixture.h"
#include "OperatorHands.h"
#include "ShotSize.h"

#include "support/ScriptedSubjectRegister.h"
#include "support/Season.h"

#include "app/HistoryWindow.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

using namespace qv::app;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: history_shot OUTPUT_DIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    // a test day every three weeks or so, two to four attempts, form rising
    Season reg;
    constexpr int32_t kDay = 86400;
    for (int day = 0; day < 12; ++day) {
        const int32_t time = season2023::kSeptember + day * 23 * kDay + (day % 3) * 3600;
        reg.write("test1.qvd", time, strokeMeasurement(2 + day % 3, day + (day % 4 == 3 ? -3 : 0)));
    }
    reg.writeBroken(Season::dayName(season2023::kNovember), "test2.qvd");

    ScriptedSubjectRegister subjects;
    subjects.valid = true;
    subjects.subject.name = "Family Given";
    subjects.folder = reg.programFolder().string();
    FrameContext context;
    context.subjectRegister = &subjects;
    context.subjectChosen = true;
    FrameFixture f(context);
    if (!hands::press(*f.frame, QStringLiteral("Subject"), QStringLiteral("History")))
        return 1;
    HistoryWindow* window = f.frame->historyWindow();
    if (!window || !QTest::qWaitFor([window] { return !window->reading(); }, 60000)
        || !QTest::qWaitForWindowExposed(window))
        return 1;
    window->resize(shotSize(argc, argv, QSize(1440, 880)));
    QTest::qWait(300);
    if (!window->grab().save(out.filePath(QStringLiteral("history.png"))))
        return 1;
    f.prompts.fileNames.push_back(out.absoluteFilePath(QStringLiteral("history.pdf")));
    window->exportPdf();
    return f.prompts.messages.isEmpty() ? 0 : 1;
}
