/*
 * Files each report as a PDF through the exportPdf action and reads the result back with the
 * poppler tools. pdftotext -bbox gives word boxes in points, which wordsOf turns into millimetres.
 * pdftotext -layout gives page texts split at form feeds, and pdftoppm renders the first page at
 * kDpi into a PNG. Word positions are shifted up and left by kMarginMm, and at() shifts pixel
 * lookups down and right by the same amount, so every expected figure is in mm from the printable
 * area's top-left corner. Each test opens a measurement, runs a report command, queues the file
 * name for the save prompt and triggers the action.
 */
#include "FrameFixture.h"
#include "ModalWindow.h"

#include "app/CforceList.h"
#include "app/CommandIds.h"

#include "analysis/PushDetectionSettings.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace qv::app;

namespace {

// pdftotext's bbox coordinates are in points: 72 points per inch over 25.4 mm per inch gives about
// 2.835 points per mm.
constexpr double kPointsPerMm = 72.0 / 25.4;
// Subtracted from word boxes and added in at() so that both kinds of reading use the same origin.
constexpr double kMarginMm = 10.0; // of the filed page

// One word of pdftotext -bbox output, its box already converted to mm from the page's top-left
// corner.
struct Word {
    QString text;
    double left, top, right, bottom; // mm from the page's top-left corner
    // Rows and lines are compared by vertical centre, which stays put when words of one line have
    // different ascenders.
    double middle() const { return (top + bottom) / 2; }
};

// Returns the program's standard output, or an empty string on any failure, so a failing tool
// shows up later as missing words or pages.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not start, so that case is covered
    // by the same check. A run longer than 60 s counts as a failure.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<Word> wordsOf(const QString& pdf)
{
    // The captures are xMin, yMin, xMax, yMax and then the word's text, so capture 5 is the text.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    const QString xml
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        // The groups are reordered to Word's fields (text, left, top, right, bottom). For example,
        // xMin 28.35 points becomes 10.0 mm.
        words.append({ m.captured(5), m.captured(1).toDouble() / kPointsPerMm,
            m.captured(2).toDouble() / kPointsPerMm, m.captured(3).toDouble() / kPointsPerMm,
            m.captured(4).toDouble() / kPointsPerMm });
    }
    return words;
}

// The text of each page, laid out as printed.
QStringList pageTexts(const QString& pdf)
{
    // pdftotext ends every page with a form feed, so the split leaves one empty piece after the
    // last page.
    QStringList pages
        = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") })
              .split(QLatin1Char('\f'));
    // Only a trailing blank piece is dropped, so pages.size() is the PDF's page count.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Returns the occurrence-th word (counting from 0) whose text equals text exactly, or nullptr.
// Because of the &&, occurrence is decremented only on matching words. The pointer points into
// words and is valid only while that list lives.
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
    // The same resolution is used by pdftoppm and by at(), so a millimetre maps to kDpi / 25.4
    // pixels, about 5.9.
    static constexpr int kDpi = 150;

    // The path is queued as the answer of the next file prompt before the action runs. Whether the
    // file was written is not checked here.
    static QString exportPdf(FrameFixture& f, const QString& name)
    {
        const QString path = f.dir.filePath(name);
        f.prompts.fileNames.push_back(path);
        f.frame->findChild<QAction*>(QStringLiteral("exportPdf"))->trigger();
        return path;
    }
    static QImage picture(FrameFixture& f, const QString& pdf)
    {
        // -singlefile renders only the first page and writes stem.png, where stem is the PDF's
        // base name in the fixture's folder.
        const QString stem = f.dir.filePath(QFileInfo(pdf).baseName());
        run(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdf, stem });
        return QImage(stem + QStringLiteral(".png"));
    }
    // a point given in mm from the printable area's top-left corner
    static QRgb at(const QImage& page, double xMm, double yMm)
    {
        // Converts printable-area mm to page pixels, rounding to the nearest pixel. For example, 0
        // mm becomes (0 + 10) * 150 / 25.4 + 0.5 = 59.5, which truncates to 59 px.
        const auto px = [](double mm) { return int((mm + kMarginMm) * kDpi / 25.4 + 0.5); };
        return page.pixel(px(xMm), px(yMm));
    }
    // a line of 0.1 mm, smoothed, within half a millimetre of the point
    static bool darkNear(const QImage& page, double xMm, double yMm)
    {
        // Samples every 0.05 mm up and down only, so it finds horizontal lines. A grey level below
        // 235 counts as dark, which lets a thin anti-aliased line register.
        for (double d = -0.5; d <= 0.5; d += 0.05)
            if (qGray(at(page, xMm, yMm + d)) < 235)
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test of the class.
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
        // A missing word ends the whole run through qFatal. The returned copy is shifted by the
        // margin to match the figures in the comments below.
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
        // The title's middle must lie within 1 mm of 4 mm, the middle of its 0..8 mm box, and its
        // left edge within 0.5 mm of 10 mm.
        QVERIFY(qAbs(title.middle() - 4.0) < 1.0);
        QVERIFY(qAbs(title.left - 10.0) < 0.5);
        // An exact comparison: both words must be set on the same text line with equal box
        // heights.
        QCOMPARE(located(QStringLiteral("Summary")).middle(), title.middle());
        QVERIFY(qAbs(located(QStringLiteral("Name:")).middle() - 14.0) < 1.0);
        QVERIFY(qAbs(located(QStringLiteral("Date:")).middle() - 24.0) < 1.0);
        QVERIFY(find(words, QStringLiteral("Given")));

        // header titles from the header box's top at 40 mm, two lines each
        const Word attempt = located(QStringLiteral("Attempt"));
        const Word hash = located(QStringLiteral("(#)"));
        QVERIFY(attempt.top > 40.5 && attempt.top < 42.5);
        // "(#)" is the second header line. It must start more than 2 mm below "Attempt" and end
        // above the header box's bottom at 40 + 14 = 54 mm.
        QVERIFY(hash.top > attempt.top + 2.0 && hash.bottom < 54.0);
        // one row each 8 mm, the first centred at 40 + 14 + 3 mm
        // attempt numbers in the first column (the speed column shows 3 too)
        const Word row1 = located(QStringLiteral("1"));
        // The first "3" may be the speed column's value. The loop takes the next occurrence,
        // starting at index 1, until one lies within 22 mm of the left edge, which is the attempt
        // column.
        Word row3 = located(QStringLiteral("3"));
        for (int k = 1; row3.left > 22.0; ++k)
            row3 = located(QStringLiteral("3"), k);
        QVERIFY(qAbs(row1.middle() - 57.0) < 1.0);
        // Rows 1 and 3 are two 8 mm rows apart, so their middles differ by 16 mm.
        QVERIFY(qAbs(row3.middle() - row1.middle() - 16.0) < 0.2);

        // header box 14 mm high at 40 mm, body box 3 x 8 mm below it, 190 mm wide
        const QImage page = picture(f, pdf);
        QVERIFY(!page.isNull());
        // The lines are the header box's top (40 mm), the header and body boundary (54 mm) and the
        // body's bottom (54 + 3 × 8 = 78 mm). They are sampled at x 160 mm.
        for (double y : { 40.0, 54.0, 78.0 })
            QVERIFY2(darkNear(page, 160.0, y), qPrintable(QString::number(y)));
        // Expected to be blank: 47 mm is inside the header, 66 mm is between the first two body
        // rows' middles (so rows have no rule between them), and 86 mm is below the table.
        for (double y : { 47.0, 66.0, 86.0 })
            QVERIFY2(!darkNear(page, 160.0, y), qPrintable(QString::number(y)));
        bool rightEdge = false;
        // Looks for the right border near 190 mm across ±0.5 mm at y 60 mm, inside the body.
        for (double x = 189.5; x <= 190.5; x += 0.05)
            rightEdge = rightEdge || qGray(at(page, x, 60.0)) < 235;
        QVERIFY(rightEdge);
    }

    void digitalReportPrintsEveryRowOnItsPages()
    {
        FrameFixture f;
        // One attempt of 1996 samples at the default 1 ms interval gives 1996 rows.
        f.open(f.writeMeasurement(QStringLiteral("p.qvd"), 1, 1996));
        f.frame->runCommand(cmd::Digital);
        const QStringList pages = pageTexts(exportPdf(f, QStringLiteral("digital.pdf")));
        // A4 less its margins is 277 mm: 27 rows of 8 mm below the heading
        // and the table's header
        QCOMPARE(pages.size(), 74);
        // Matches row labels such as "1 - 1". At a 1 ms interval both numbers equal the row's
        // number.
        static const QRegularExpression label(QStringLiteral(R"((\d+) *- *(\d+))"));
        int next = 1;
        for (int k = 0; k < pages.size(); ++k) {
            const QString& page = pages[k];
            const QString where = QStringLiteral("page %1").arg(k + 1);
            QVERIFY2(
                page.contains(QStringLiteral("Xurel Force - Digital report")), qPrintable(where));
            QVERIFY2(page.contains(QStringLiteral("page %1 of 74").arg(k + 1)), qPrintable(where));
            QVERIFY2(page.contains(QStringLiteral("Name: Family Given")), qPrintable(where));
            QVERIFY2(page.contains(QStringLiteral("Time interval")), qPrintable(where));
            int rows = 0;
            for (auto it = label.globalMatch(page); it.hasNext(); ++rows) {
                const auto m = it.next();
                QCOMPARE(m.captured(1).toInt(), next);
                QCOMPARE(m.captured(2).toInt(), next);
                ++next;
            }
            // 73 full pages of 27 rows hold 1971 rows, so the last page holds 1996 - 1971 = 25.
            QCOMPARE(rows, k + 1 < pages.size() ? 27 : 1996 - 73 * 27);
        }
        // After all pages next must be 1997: every row printed once, in order, with none lost at
        // page breaks.
        QCOMPARE(next, 1997);
    }

    // 28 pushes a page under the attempt's figures, each page's foot
    // stating the program's version and the detection's levels.
    void pushesPagesHoldTwentyEightRowsAndTheStamp()
    {
        FrameFixture f;
        // A push measurement of 20000 samples, which must give between 29 and 56 pushes so that
        // exactly two pages are filled.
        f.open(f.writePushMeasurement(QStringLiteral("p.qvd"), 20000));
        f.frame->runCommand(cmd::PushesReport);
        const int rows = f.view().forceList()->rowsModel().rowCount();
        QVERIFY(rows > 28 && rows <= 56);
        const QString pdf = exportPdf(f, QStringLiteral("pushes.pdf"));
        const QStringList pages = pageTexts(pdf);
        QCOMPARE(pages.size(), 2);
        // The expected footer. Each page is compared after simplified() because the layout text
        // spreads words with runs of spaces.
        const QString stamp = QString::fromStdString(qv::analysis::pageStamp({}));
        // One table line: the push number, the side, a 0 or 1 and two integers. MultilineOption
        // makes ^ match at each line's start.
        static const QRegularExpression row(
            QStringLiteral(R"(^ *(\d+) +(?:left|right) +[01] +\d+ +\d+ )"),
            QRegularExpression::MultilineOption);
        int next = 1;
        for (int k = 0; k < 2; ++k) {
            QVERIFY(pages[k].contains(QStringLiteral("Xurel Pushes - Attempt 1")));
            QVERIFY(pages[k].contains(QStringLiteral("page %1 of 2").arg(k + 1)));
            QVERIFY(pages[k].contains(QStringLiteral("whole pushes, stroke rate")));
            QVERIFY(pages[k].simplified().contains(stamp));
            int onPage = 0;
            for (auto it = row.globalMatch(pages[k]); it.hasNext(); ++onPage)
                QCOMPARE(it.next().captured(1).toInt(), next++);
            // The first page takes 28 rows and the second takes the rest.
            QCOMPARE(onPage, k == 0 ? 28 : rows - 28);
        }
        // the stamp on the page's last 7 mm
        const QList<Word> words = wordsOf(pdf);
        const Word* version = find(words, QStringLiteral("Quorvalenta"));
        QVERIFY(version);
        // With 0.5 mm of slack, the stamp lies in the last 7 mm of the 277 mm printable height,
        // from 270 mm down.
        QVERIFY(version->bottom - kMarginMm <= 277.5 && version->top - kMarginMm >= 270.0);
    }

    void printPreviewShowsEveryPage()
    {
        FrameFixture f;
        f.open(f.writeMeasurement(QStringLiteral("p.qvd"), 1, 1996));
        f.frame->runCommand(cmd::Digital);
        int shown = 0;
        int expected = -1;
        // The callback is given the modal window. It computes the expected page count from the
        // printer's page rectangle and waits for the preview to lay out pages.
        qv::testing::whenModal([&](QWidget* window) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(window);
            auto* preview = window->findChild<QPrintPreviewWidget*>();
            QVERIFY(dialog && preview);
            // the printer's paper: 8 mm rows below 54 mm of heading and header,
            // above the 7 mm footer
            const double height = dialog->printer()->pageRect(QPrinter::Millimeter).height();
            // Works in tenths of mm: 540 for the heading and header, 70 for the footer, 80 per
            // row. For example, a 277 mm height gives (2770 - 610) / 80 = 27 rows.
            const int rowsPerPage = (int(height * 10) - 540 - 70) / 80;
            // Ceiling division. At 27 rows a page, (1996 + 26) / 27 = 74 pages.
            expected = (1996 + rowsPerPage - 1) / rowsPerPage;
            QTRY_VERIFY(preview->pageCount() > 0);
            shown = preview->pageCount();
        });
        QVERIFY(f.frame->runCommand(cmd::PrintPreview));
        // expected stays -1 if the callback never ran, and it exceeds 60 only for a page of about
        // A4 height.
        QVERIFY(expected > 60);
        QCOMPARE(shown, expected);
    }

    void digitalPageKeepsFullValuesApart()
    {
        FrameFixture f;
        // forces of 307.1 N, 1234.5 N and -0.04 N at 18 km/h
        f.open(f.write(QStringLiteral("full.qvd"), forceRows({ 30710, 123450, -4, 4100 }, 0.01f)));
        f.frame->runCommand(cmd::Digital);
        const QList<Word> words = wordsOf(exportPdf(f, QStringLiteral("digital.pdf")));
        // Every value cell of every list row, the label excepted, must appear as a separate word,
        // so no two full-width values run together on the page.
        for (const auto& row : f.view().forceList()->rows())
            for (std::size_t i = 1; i < row.size(); ++i)
                QVERIFY2(find(words, QString::fromStdString(row[i]).trimmed()), row[i].c_str());
        // 307.1 N at 18 km/h, which is 5 m/s, gives 1535.5 W. -0.04 N must print as 0.0 and never
        // as -0.0.
        QVERIFY(find(words, QStringLiteral("1535.5")));
        QVERIFY(find(words, QStringLiteral("0.0")));
        QVERIFY(!find(words, QStringLiteral("-0.0")));
    }

    void diagnosePageHasTheGraphAboveTheTable()
    {
        FrameFixture f;
        // Sets the speed axis to 0..10 so that the circles' position on the graph is known in
        // advance.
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
        // The attempt table's first header line starts between 130.5 and 132.5 mm below the
        // printable area's top.
        QVERIFY(attempt && attempt->top - kMarginMm > 130.5 && attempt->top - kMarginMm < 132.5);

        // speed 3 km/h of 0..10: the circles at 12 + 0.3 x 158 mm
        const QImage page = picture(f, pdf);
        // Counts strongly red and strongly blue pixels within ±2 mm of x 57.4 mm, over y 55..105
        // mm. At least one of each colour must be there.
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
        // No measurement is opened. The action must still file a PDF whose first page renders as
        // blank white.
        const QImage page = picture(f, exportPdf(f, QStringLiteral("none.pdf")));
        QVERIFY(!page.isNull());
        // The first byte of the grayscale image is its top-left pixel. The loop then samples every
        // seventh pixel in both directions.
        QCOMPARE(page.convertToFormat(QImage::Format_Grayscale8).bits()[0], uchar(255));
        for (int y = 0; y < page.height(); y += 7)
            for (int x = 0; x < page.width(); x += 7)
                QCOMPARE(qGray(page.pixel(x, y)), 255);
    }
};

QTEST_MAIN(ReportPaperTest)
#include "ReportPaperTest.moc"
