/*
 * Checks that the command-line print command writes the same pages the window exports. Each test
 * writes a measurement through the fixture. The window is switched to a report and exported
 * through the exportPdf action, with the file name scripted. The command-line program is run on
 * the same file, and the results are compared as word elements with their boxes from pdftotext, or
 * as first-page images from pdftoppm. The whole class is skipped when either tool is missing.
 */
#include "FrameFixture.h"

#include "support/SettingsSandbox.h"

#include "app/CommandIds.h"

#include "analysis/PushDetectionSettings.h"

#include <QAction>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace qv::app;

namespace {

// The words of a PDF page with their boxes, one a line.
QStringList pageWords(const QString& pdf)
{
    // With -bbox, pdftotext writes XHTML with one word element per word, carrying its coordinates;
    // "-" sends it to standard output. A timeout gives an empty list, which the callers' checks
    // then fail on.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    if (!text.waitForFinished(60000))
        return {};
    // captured(0) keeps the whole element, coordinates included, so comparing lists compares
    // layout as well as text.
    static const QRegularExpression word(QStringLiteral("<word [^>]*>[^<]*</word>"));
    QStringList words;
    const QString xml = QString::fromUtf8(text.readAllStandardOutput());
    for (auto it = word.globalMatch(xml); it.hasNext();)
        words << it.next().captured(0);
    return words;
}

// The text of each page, laid out as printed.
QStringList pageTexts(const QString& pdf)
{
    QProcess text;
    text.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!text.waitForFinished(60000))
        return {};
    // pdftotext ends each page with a form feed, so the split leaves a trailing blank piece,
    // dropped here so the count equals the pages.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The first page drawn by pdftoppm at 100 dpi.
QImage rendered(const QString& pdf)
{
    // With -singlefile, pdftoppm writes only the first page, as stem.png with no page-number
    // suffix.
    const QString stem = pdf + QStringLiteral("-page");
    QProcess draw;
    draw.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf, stem });
    if (!draw.waitForFinished(60000))
        return {};
    // A missing output file loads as a null QImage, which the tests check for.
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace

// quorvalenta-cli print writes, without a window, the page the window
// files for each report kind shown with its first settings.
class PrintCommandTest : public QObject {
    Q_OBJECT

private:
    SettingsSandbox settings_;

    // Switches the window to the report, queues the path as the save dialog's next answer, then
    // exports. Whether the file was written is not checked here; a missing file yields no words
    // and fails the caller's size check.
    static QString windowPage(FrameFixture& f, int command, const QString& name)
    {
        f.frame->runCommand(command);
        const QString path = f.dir.filePath(name);
        f.prompts.fileNames.push_back(path);
        f.frame->findChild<QAction*>(QStringLiteral("exportPdf"))->trigger();
        return path;
    }
    // The page of `print` into one file, written over by each call.
    static QString cliPage(FrameFixture& f, const QString& file, const QStringList& options)
    {
        // Every call writes the same cli.pdf, and --force is passed with it. Callers must read
        // each page before the next call.
        const QString path = f.dir.filePath(QStringLiteral("cli.pdf"));
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // a program folder without a calibration file: the default axes
        environment.insert(
            QStringLiteral("QUORVALENTA_HOME"), f.dir.filePath(QStringLiteral("home")));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(QV_CLI_PATH),
            QStringList { QStringLiteral("print"), file } + options
                + QStringList { QStringLiteral("--pdf"), path, QStringLiteral("--force") });
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
            qWarning("quorvalenta-cli: %s", cli.readAllStandardError().constData());
        // An empty path marks failure, so refused options can be tested with isEmpty.
        return cli.exitCode() == 0 ? path : QString();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftotext and pdftoppm (poppler-utils) not installed");
        // the window's push levels and View > Pushes from fresh settings
    }

    void theFivePagesAreTheWindows()
    {
        FrameFixture f;
        // The home folder exists but holds no calibration file, giving both sides default axes.
        QDir(f.dir.path()).mkdir(QStringLiteral("home"));
        const QString file = f.writeMeasurement(QStringLiteral("p.qvd"), 3, 2500);
        f.open(file);
        const struct {
            int command;
            const char* report;
        } kinds[] = { { cmd::Digital, "digital" }, { cmd::Summary, "summary" },
            { cmd::DiagnoseGraph, "diagnose" }, { cmd::CurveGraph, "curve" },
            { cmd::PushesReport, "pushes" } };
        // each page's foot: the program's version and the push detection's levels
        const QString stamp = QString::fromStdString(qv::analysis::pageStamp({}));
        for (const auto& kind : kinds) {
            const QString report = QString::fromLatin1(kind.report);
            const QStringList window
                = pageWords(windowPage(f, kind.command, report + QStringLiteral(".pdf")));
            // More than 20 words guards against an empty export matching an empty command-line
            // page.
            QVERIFY2(window.size() > 20, kind.report);
            // the window shows the pushes (View > Pushes is on), whose legs are words
            QStringList options { QStringLiteral("--report"), report };
            if (kind.command == cmd::CurveGraph)
                options << QStringLiteral("--pushes");
            const QString cli = cliPage(f, file, options);
            QVERIFY2(!cli.isEmpty(), kind.report);
            // Whole elements are compared, so the positions must match as well as the words.
            QCOMPARE(pageWords(cli), window);
            // value(0) gives an empty string when no page came out, so the check then fails.
            QVERIFY2(pageTexts(cli).value(0).simplified().contains(stamp), kind.report);
        }
    }

    // The curve page marks the pushes only with --pushes, as the window
    // does with View > Pushes on.
    void pushesMarkTheCurvePageOnlyWithTheFlag()
    {
        FrameFixture f;
        QDir(f.dir.path()).mkdir(QStringLiteral("home"));
        const QString file = f.writePushMeasurement(QStringLiteral("pushes.qvd"));
        const QStringList curve { QStringLiteral("--report"), QStringLiteral("curve") };
        const QImage plain = rendered(cliPage(f, file, curve));
        const QImage marked = rendered(cliPage(f, file, curve + QStringList { "--pushes" }));
        QVERIFY(!plain.isNull() && !marked.isNull());
        // Differing images show the flag visibly changes the page, before the window is compared
        // with each.
        QVERIFY(plain != marked);

        f.open(file);
        // The window opens with pushes shown, so its curve page must equal the flagged one.
        QVERIFY(f.view().pushMarks().shown());
        QCOMPARE(rendered(windowPage(f, cmd::CurveGraph, QStringLiteral("marked.pdf"))), marked);
        f.view().setPushesShown(false);
        QCOMPARE(rendered(windowPage(f, cmd::CurveGraph, QStringLiteral("plain.pdf"))), plain);
    }

    void optionsChooseAttemptIntervalAndCursors()
    {
        FrameFixture f;
        QDir(f.dir.path()).mkdir(QStringLiteral("home"));
        const QString file = f.writeMeasurement(QStringLiteral("p.qvd"), 2, 2500);
        const QStringList curve = pageWords(cliPage(f, file,
            { QStringLiteral("--report"), QStringLiteral("curve"), QStringLiteral("--attempt"),
                QStringLiteral("2"), QStringLiteral("--from"), QStringLiteral("1000"),
                QStringLiteral("--to"), QStringLiteral("2000") }));
        const QString words = curve.join(QLatin1Char(' '));
        // The cursor value 1000 is printed, and the XL: label appears exactly once.
        QVERIFY(words.contains(QStringLiteral(">1000</word>")));
        QVERIFY(curve.filter(QStringLiteral(">XL:<")).size() == 1);
        // the page names the attempt it shows
        QVERIFY2(words.contains(
                     QRegularExpression(QStringLiteral(">Attempt</word>\\s*<word[^>]*>2</word>"))),
            qPrintable(words.left(2000)));

        const QStringList digital = pageWords(cliPage(f, file,
            { QStringLiteral("--report"), QStringLiteral("digital"), QStringLiteral("--attempt"),
                QStringLiteral("2"), QStringLiteral("--interval"), QStringLiteral("1000") }));
        // the title's hyphen and three rows: 1 - 1000, 1001 - 2000, 2001 - 2500
        QCOMPARE(digital.filter(QStringLiteral(">-</word>")).size(), 4);
        // 2500 appears once, as the end of the last row, 2001 - 2500.
        QCOMPARE(digital.filter(QStringLiteral(">2500</word>")).size(), 1);

        // cursors outside the attempt are refused
        QVERIFY(cliPage(f, file,
            { QStringLiteral("--report"), QStringLiteral("curve"), QStringLiteral("--to"),
                QStringLiteral("2501") })
                    .isEmpty());
    }

    void digitalReportHasAPageForEveryRow()
    {
        FrameFixture f;
        QDir(f.dir.path()).mkdir(QStringLiteral("home"));
        const QString file = f.writeMeasurement(QStringLiteral("p.qvd"), 1, 1996);
        const QStringList pages = pageTexts(
            cliPage(f, file, { QStringLiteral("--report"), QStringLiteral("digital") }));
        // 27 rows of 8 mm a page on A4 below the heading and the table's header
        QCOMPARE(pages.size(), 74);
        QVERIFY(pages.first().contains(QStringLiteral("page 1 of 74")));
        // Row 27 closes the first page, and row 28 must not be on it.
        QVERIFY(pages.first().contains(QRegularExpression(QStringLiteral(R"(\b27 *- *27\b)"))));
        QVERIFY(!pages.first().contains(QRegularExpression(QStringLiteral(R"(\b28 *- *28\b)"))));
        QVERIFY(pages.last().contains(QStringLiteral("Time interval")));
        QVERIFY(pages.last().contains(QStringLiteral("page 74 of 74")));
        QVERIFY(pages.last().contains(QRegularExpression(QStringLiteral(R"(\b1996 *- *1996\b)"))));
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order. The moc
// include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(PrintCommandTest)
#include "PrintCommandTest.moc"
