// Opens a measurement in the main window the way the operator does (Open,
// a file chosen in the dialog), places the cursors, and saves the window as
// curve.png and the printed page as curve.pdf in the given folder; then a
// measurement of regular pushes, marked, as pushes.png and pushes.pdf; then
// that measurement with an earlier day's stronger, later pushes laid under it
// (View > Compare with...), as compare.png and compare.pdf.
#include "FrameFixture.h"
#include "ShotSize.h"

#include "support/SettingsSandbox.h"

#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/ThalvimorView.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <cstdio>

namespace {

void savePage(qv::app::CThalvimorView& view, const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(600);
    QPainter painter(&pdf);
    view.printPage(painter, pdf.resolution() / 25.4);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: curve_shot OUTPUT_DIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const QSize size = shotSize(argc, argv, QSize(820, 620));
    // the program's settings of a first start: View > Pushes on
    const SettingsSandbox settings;

    FrameFixture f;
    f.frame->resize(size);
    f.open(f.writeMeasurement(QStringLiteral("Family_Given.qvd"), 3, 10000));
    QTest::mouseClick(f.frame->view(), Qt::LeftButton, {}, QPoint(122, 250));
    QTest::mouseClick(f.frame->view(), Qt::RightButton, {}, QPoint(580, 250));
    QTest::qWait(300);
    if (!f.frame->grab().save(out.filePath(QStringLiteral("curve.png"))))
        return 1;

    savePage(*f.frame->view(), out.filePath(QStringLiteral("curve.pdf")));

    FrameFixture marked;
    marked.frame->resize(size);
    marked.open(marked.writePushMeasurement(QStringLiteral("Pushes.qvd")));
    QTest::qWait(300);
    if (!marked.frame->grab().save(out.filePath(QStringLiteral("pushes.png"))))
        return 1;
    savePage(*marked.frame->view(), out.filePath(QStringLiteral("pushes.pdf")));

    FrameFixture compared;
    compared.frame->resize(size + QSize(0, 40));
    compared.open(compared.writePushMeasurement(QStringLiteral("Pushes.qvd")));
    const QString earlier = compared.dir.filePath(QStringLiteral("Earlier day.qvd"));
    pushMeasurement({ 1400 }, 6400, 620).write(earlier.toStdString(), compared.prompts);
    compared.prompts.fileNames.push_back(earlier);
    compared.frame->runCommand(qv::app::cmd::CompareWith);
    QTest::mouseClick(compared.frame->view(), Qt::LeftButton, {}, QPoint(122, 250));
    QTest::mouseClick(compared.frame->view(), Qt::RightButton, {}, QPoint(400, 250));
    QTest::qWait(300);
    if (!compared.frame->view()->comparison()
        || !compared.frame->grab().save(out.filePath(QStringLiteral("compare.png"))))
        return 1;
    savePage(*compared.frame->view(), out.filePath(QStringLiteral("compare.pdf")));
    return f.prompts.messages.isEmpty() && marked.prompts.messages.isEmpty()
            && compared.prompts.messages.isEmpty()
        ? 0
        : 1;
}
