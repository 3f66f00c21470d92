// Opens a measurement in the main window the way the operator does (Open,
// a file chosen in the dialog), places the cursors, and saves the window as
// curve.png and the printed page as curve.pdf in the given folder.
#include "FrameFixture.h"

#include "app/CommandIds.h"
#include "app/DialogBar.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: curve_shot OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    FrameFixture f;
    f.frame->resize(820, 620);
    f.open(f.writeMeasurement(QStringLiteral("Family_Given.qvd"), 3, 10000));
    QTest::mouseClick(f.frame->view(), Qt::LeftButton, {}, QPoint(122, 250));
    QTest::mouseClick(f.frame->view(), Qt::RightButton, {}, QPoint(580, 250));
    QTest::qWait(300);
    if (!f.frame->grab().save(out.filePath(QStringLiteral("curve.png"))))
        return 1;

    QPdfWriter pdf(out.filePath(QStringLiteral("curve.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(600);
    QPainter painter(&pdf);
    f.frame->view()->printPage(painter, pdf.resolution() / 25.4);
    return f.prompts.messages.isEmpty() ? 0 : 1;
}
