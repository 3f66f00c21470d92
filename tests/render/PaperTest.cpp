#include "RenderFixture.h"

#include "render/PaperPage.h"

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qv::render;

// The curve-graph report on an A4 page through QPdfWriter, rasterised with
// pdftoppm: the page carries the graph where the paper rules put it.
class PaperTest : public QObject {
    Q_OBJECT

private slots:
    void curveGraphPageLiesWhereThePaperRulesPutIt()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) not installed");
        RenderFixture f;
        f.fill(
            10000, [](int32_t i) { return int32_t(500 + 400 * std::sin(i / 500.0)); },
            [](int32_t) { return 120; });
        QTemporaryDir dir;
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("QV_KEEP_PAGE"));
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(600);
            QPainter painter(&writer);
            auto paper = Surface::paper(painter, 600 / 25.4);
            CursorReadoutInput readouts;
            readouts.record = &f.ws->record;
            readouts.cursorRight = 10000;
            drawCurveGraphPage(paper, { "Family Given", 0, {} }, readouts, f.input(0, 10000));
        }
        // 300 dpi: 0.1 mm = 1.18 px
        QProcess ppm;
        ppm.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page")) });
        QVERIFY(ppm.waitForFinished(30000));
        QCOMPARE(ppm.exitCode(), 0);
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        auto px = [](double tenthsOfMm) { return int(tenthsOfMm * 300.0 / 254.0 + 0.5); };
        auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 200; };
        auto blueish = [&](int x, int y) {
            const QRgb c = page.pixel(x, y);
            return qBlue(c) > 150 && qRed(c) < 120;
        };

        // title box 0..1800 x 0..80: its bottom line at 8 mm
        QVERIFY(dark(px(900), px(80)) || dark(px(900), px(80) - 1) || dark(px(900), px(80) + 1));
        // graph frame: left edge at x 12 mm from 55 to 105 mm, bottom at 105 mm
        int leftEdge = 0;
        for (int y = px(560); y < px(1040); ++y)
            leftEdge += dark(px(120), y) || dark(px(120) + 1, y) || dark(px(120) - 1, y);
        QVERIFY2(leftEdge > (px(1040) - px(560)) * 9 / 10, qPrintable(QString::number(leftEdge)));
        // the blue curve lies inside the graph and nowhere below it
        int blueInside = 0;
        int blueBelow = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = px(125); x < px(1695); ++x)
                if (blueish(x, y))
                    (y >= px(550) && y <= px(1050) ? blueInside : blueBelow) += 1;
        QVERIFY(blueInside > 500);
        // only the left axis labels and title share the blue, above 120 mm
        for (int y = px(1200); y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                QVERIFY(!dark(x, y) && !blueish(x, y));
        QVERIFY(blueBelow < blueInside);
    }
};

QTEST_MAIN(PaperTest)
#include "PaperTest.moc"
