#include "FrameFixture.h"

#include "app/CommandIds.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace qv::app;

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMarginMm = 10.0; // of the filed page

struct Word {
    QString text;
    double left, top, right, bottom; // mm from the page's top-left corner
    double middle() const { return (top + bottom) / 2; }
};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<Word> wordsOf(const QString& pdf)
{
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    const QString xml
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        words.append({ m.captured(5), m.captured(1).toDouble() / kPointsPerMm,
            m.captured(2).toDouble() / kPointsPerMm, m.captured(3).toDouble() / kPointsPerMm,
            m.captured(4).toDouble() / kPointsPerMm });
    }
    return words;
}

const Word* find(const QList<Word>& words, const QString& text, int occurrence = 0)
{
    for (const Word& w : words)
        if (w.text == text && occurrence-- == 0)
            return &w;
    return nullptr;
}

} // namespace

// The printed page of every report, filed through "Export PDF...": text
// positions read back with pdftotext, lines and colours with pdftoppm.
class ReportPaperTest : public QObject {
    Q_OBJECT

private:
    static constexpr int kDpi = 150;

    static QString exportPdf(FrameFixture& f, const QString& name)
    {
        const QString path = f.dir.filePath(name);
        f.prompts.fileNames.push_back(path);
        f.frame->findChild<QAction*>(QStringLiteral("exportPdf"))->trigger();
        return path;
    }
    static QImage picture(FrameFixture& f, const QString& pdf)
    {
        const QString stem = f.dir.filePath(QFileInfo(pdf).baseName());
        run(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, stem });
        return QImage(stem + QStringLiteral(".png"));
    }
    // a point given in mm from the printable area's top-left corner
    static QRgb at(const QImage& page, double xMm, double yMm)
    {
        const auto px = [](double mm) { return int((mm + kMarginMm) * kDpi / 25.4 + 0.5); };
        return page.pixel(px(xMm), px(yMm));
    }
    // a line of 0.1 mm, smoothed, within half a millimetre of the point
    static bool darkNear(const QImage& page, double xMm, double yMm)
    {
        for (double d = -0.5; d <= 0.5; d += 0.05)
            if (qGray(at(page, xMm, yMm + d)) < 235)
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftotext and pdftoppm (poppler-utils) not installed");
    }

    void summaryPageHasTheHeadingAndTheTable()
    {
        FrameFixture f;
        f.open(f.writeMeasurement(QStringLiteral("p.qvd"), 3, 2500));
        f.frame->runCommand(cmd::Summary);
        const QString pdf = exportPdf(f, QStringLiteral("summary.pdf"));
        const QList<Word> words = wordsOf(pdf);
        auto located = [&](const QString& text, int occurrence = 0) {
            const Word* w = find(words, text, occurrence);
            if (!w)
                qFatal("no word %s on the page", qPrintable(text));
            Word shifted = *w;
            shifted.left -= kMarginMm;
            shifted.right -= kMarginMm;
            shifted.top -= kMarginMm;
            shifted.bottom -= kMarginMm;
            return shifted;
        };

        // title box 0..8 mm, name 10..18 mm, date 20..28 mm, all from x 10 mm
        const Word title = located(QStringLiteral("Xurel"));
        QVERIFY(qAbs(title.middle() - 4.0) < 1.0);
        QVERIFY(qAbs(title.left - 10.0) < 0.5);
        QCOMPARE(located(QStringLiteral("Summary")).middle(), title.middle());
        QVERIFY(qAbs(located(QStringLiteral("Name:")).middle() - 14.0) < 1.0);
        QVERIFY(qAbs(located(QStringLiteral("Date:")).middle() - 24.0) < 1.0);
        QVERIFY(find(words, QStringLiteral("Given")));

        // header titles from the header box's top at 40 mm, two lines each
        const Word attempt = located(QStringLiteral("Attempt"));
        const Word hash = located(QStringLiteral("(#)"));
        QVERIFY(attempt.top > 40.5 && attempt.top < 42.5);
        QVERIFY(hash.top > attempt.top + 2.0 && hash.bottom < 54.0);
        // one row each 8 mm, the first centred at 40 + 14 + 3 mm
        // attempt numbers in the first column (the speed column shows 3 too)
        const Word row1 = located(QStringLiteral("1"));
        Word row3 = located(QStringLiteral("3"));
        for (int k = 1; row3.left > 22.0; ++k)
            row3 = located(QStringLiteral("3"), k);
        QVERIFY(qAbs(row1.middle() - 57.0) < 1.0);
        QVERIFY(qAbs(row3.middle() - row1.middle() - 16.0) < 0.2);

        // header box 14 mm high at 40 mm, body box 3 x 8 mm below it, 190 mm wide
        const QImage page = picture(f, pdf);
        QVERIFY(!page.isNull());
        for (double y : { 40.0, 54.0, 78.0 })
            QVERIFY2(darkNear(page, 160.0, y), qPrintable(QString::number(y)));
        for (double y : { 47.0, 66.0, 86.0 })
            QVERIFY2(!darkNear(page, 160.0, y), qPrintable(QString::number(y)));
        bool rightEdge = false;
        for (double x = 189.5; x <= 190.5; x += 0.05)
            rightEdge = rightEdge || qGray(at(page, x, 60.0)) < 235;
        QVERIFY(rightEdge);
    }

    void digitalPageHasItsTitleAndTheRowsThatFit()
    {
        FrameFixture f;
        f.open(f.writeMeasurement(QStringLiteral("p.qvd"), 1, 2500));
        f.frame->runCommand(cmd::Digital);
        const QList<Word> words = wordsOf(exportPdf(f, QStringLiteral("digital.pdf")));
        QVERIFY(find(words, QStringLiteral("Force")));
        QVERIFY(find(words, QStringLiteral("Digital")));
        QVERIFY(find(words, QStringLiteral("interval")));
        // rows down to the page's end: 2500 do not fit, the first ones do
        int labels = 0;
        for (const Word& w : words)
            labels += w.text == QStringLiteral("-") ? 1 : 0;
        QVERIFY2(labels > 20 && labels < 40, qPrintable(QString::number(labels)));
    }

    void diagnosePageHasTheGraphAboveTheTable()
    {
        FrameFixture f;
        f.ws->settings.graphSettings.axisMax[qv::core::Speed] = 10;
        f.open(f.writeMeasurement(QStringLiteral("p.qvd"), 3, 2500));
        f.frame->runCommand(cmd::DiagnoseGraph);
        const QString pdf = exportPdf(f, QStringLiteral("diagnose.pdf"));
        const QList<Word> words = wordsOf(pdf);
        QVERIFY(find(words, QStringLiteral("Graph")));
        const Word* speedTitle = find(words, QStringLiteral("(km/h)"));
        QVERIFY(speedTitle);
        // the attempt table from 130 mm below the top
        const Word* attempt = find(words, QStringLiteral("Attempt"));
        QVERIFY(attempt && attempt->top - kMarginMm > 130.5 && attempt->top - kMarginMm < 132.5);

        // speed 3 km/h of 0..10: the circles at 12 + 0.3 x 158 mm
        const QImage page = picture(f, pdf);
        int red = 0;
        int blue = 0;
        for (double y = 55.0; y <= 105.0; y += 0.1) {
            for (double x = 57.4 - 2.0; x <= 57.4 + 2.0; x += 0.1) {
                const QRgb c = at(page, x, y);
                red += qRed(c) > 180 && qBlue(c) < 100 && qGreen(c) < 100;
                blue += qBlue(c) > 180 && qRed(c) < 100 && qGreen(c) < 100;
            }
        }
        QVERIFY(red > 0 && blue > 0);
    }

    void noReportGivesAnEmptyPage()
    {
        FrameFixture f;
        const QImage page = picture(f, exportPdf(f, QStringLiteral("none.pdf")));
        QVERIFY(!page.isNull());
        QCOMPARE(page.convertToFormat(QImage::Format_Grayscale8).bits()[0], uchar(255));
        for (int y = 0; y < page.height(); y += 7)
            for (int x = 0; x < page.width(); x += 7)
                QCOMPARE(qGray(page.pixel(x, y)), 255);
    }
};

QTEST_MAIN(ReportPaperTest)
#include "ReportPaperTest.moc"
