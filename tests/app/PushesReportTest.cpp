/*
 * Tests for the Pushes report and the summary list. The report's rows must equal the command-line
 * companion's CSV output, column by column, for each attempt. Copy and Copy All put CRLF-ended,
 * tab-separated text on the clipboard, and Ctrl+C copies the summary's selected rows. Printing
 * fits 28 pushes to a page, and Export PDF proposes a name beside the measurement. Raising the
 * enter level empties both the report and the summary's push count. The helpers drive the dialog
 * bar by emitting its signals directly, as its controls would.
 */
#include "FrameFixture.h"

#include "support/SettingsSandbox.h"

#include "app/CforceList.h"
#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/PushDetectionDlg.h"

#include "analysis/PushReport.h"
#include "analysis/PushTable.h"
#include "results/CsvExport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>

using namespace qv::app;

// Report > Pushes: one row per push of the chosen attempt, its figures
// above, Copy and Copy All as tab-separated text, and its pages.
class PushesReportTest : public QObject {
    Q_OBJECT

private:
    SettingsSandbox settings_;

    static CforceList& list(FrameFixture& f) { return *f.view().forceList(); }
    // Returns the DisplayRole text of a cell, which is the text the copies and the companion are
    // compared against.
    static QString cell(FrameFixture& f, int row, int column)
    {
        const auto& model = list(f).rowsModel();
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }
    // Sets the combo and then emits selectionChanged itself, so the view acts on the same attempt
    // the combo shows.
    static void chooseAttempt(FrameFixture& f, int index)
    {
        qobject_cast<QComboBox*>(f.frame->dialogBar()->control(cmd::Repetition))
            ->setCurrentIndex(index);
        emit f.frame->dialogBar()->selectionChanged(cmd::Repetition, index);
    }
    static void press(FrameFixture& f, int id) { emit f.frame->dialogBar()->commandIssued(id); }
    // The records of `quorvalenta-cli pushes FILE --attempt N --format csv`.
    static QList<QStringList> companionRecords(const QString& file, int attempt)
    {
        QProcess cli;
        cli.start(QStringLiteral(QV_CLI_PATH),
            { QStringLiteral("pushes"), file, QStringLiteral("--attempt"), QString::number(attempt),
                QStringLiteral("--format"), QStringLiteral("csv") });
        // If the program times out after 60 s or exits with an error, the list comes back empty,
        // and the caller's records.size() > 5 check then fails.
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
            return {};
        QList<QStringList> records;
        // Records are CRLF-ended lines. Empty lines, such as the piece after the final CRLF, are
        // dropped. Fields are split at every comma.
        for (const QString& line :
            QString::fromUtf8(cli.readAllStandardOutput()).split(QStringLiteral("\r\n")))
            if (!line.isEmpty())
                records << line.split(QLatin1Char(','));
        return records;
    }

private slots:
    void rowsAreTheCompanionsPushes()
    {
        FrameFixture f;
        const QString file = f.writePushMeasurement(QStringLiteral("pushes.qvd"));
        f.open(file);
        QVERIFY(f.frame->commandAction(cmd::PushesReport)->isEnabled());
        QVERIFY(f.frame->runCommand(cmd::PushesReport));
        QCOMPARE(f.view().displayMode(), DisplayMode::PushesReport);
        DialogBar* bar = f.frame->dialogBar();
        QCOMPARE(bar->templateId(), bar::Digital);
        QVERIFY(bar->control(cmd::IntervalSelector)->isHidden());
        QVERIFY(bar->control(cmd::ExportXml)->isHidden());
        QVERIFY(!bar->control(cmd::CopyAll)->isHidden());
        // The combo lists one entry for each of the measurement's two attempts.
        QCOMPARE(qobject_cast<QComboBox*>(bar->control(cmd::Repetition))->count(), 2);
        QCOMPARE(list(f).rowsModel().columnCount(), 13);

        // The companion counts attempts from 1, while the combo counts from 0. Attempt 2 is
        // therefore combo index 1, and attempt 1 uses the selection the report opened with.
        for (const int attempt : { 1, 2 }) {
            if (attempt == 2)
                chooseAttempt(f, 1);
            const QList<QStringList> records = companionRecords(file, attempt);
            QVERIFY(records.size() > 5);
            // each column's title on one line names the companion's column it shows
            const QStringList titles = QString::fromStdString(
                qv::results::tabSeparatedText(qv::analysis::kPushReportTable, {}))
                                           .trimmed()
                                           .split(QLatin1Char('\t'));
            QCOMPARE(titles.size(), 13);
            // The companion's first record is its header, so the list holds one row fewer than
            // there are records.
            QCOMPARE(list(f).rowsModel().rowCount(), records.size() - 1);
            for (int column = 0; column < 13; ++column) {
                const auto from = records[0].indexOf(titles[column]);
                // Requiring an index above 0 also rejects the companion's first column: every
                // report title must name one of the later columns.
                QVERIFY2(from > 0, qPrintable(titles[column]));
                // Cells are compared as exact text, so the report's number formatting must match
                // the companion's.
                for (int row = 0; row + 1 < records.size(); ++row)
                    QCOMPARE(cell(f, row, column), records[row + 1][from]);
            }
        }
        // the figures above the rows leave the list below them
        QCOMPARE(list(f).geometry(), QRect(10, 130, 720, 320));
    }

    void copyAllIsTabSeparatedWithAHeaderRow()
    {
        FrameFixture f;
        f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
        f.frame->runCommand(cmd::PushesReport);
        press(f, cmd::Copy);
        // Copy with no row selected copies nothing and shows only this message.
        QCOMPARE(f.prompts.messages, QStringList { QStringLiteral("No items were selected!") });

        press(f, cmd::CopyAll);
        const QStringList lines
            = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        // The text ends with CRLF, so splitting it leaves an empty last piece. For example, 10
        // rows give 12 pieces.
        QCOMPARE(lines.size(), list(f).rowsModel().rowCount() + 2); // header, rows, ""
        QVERIFY(lines[0].startsWith(QStringLiteral("Push\tLeg\tCut\tOnset (ms)\tEnd (ms)\t")));
        QVERIFY(lines[0].endsWith(QStringLiteral("\tCycle (ms)\tWork (J)")));
        for (int row = 0; row < list(f).rowsModel().rowCount(); ++row) {
            const QStringList cells = lines[row + 1].split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 13);
            // The first column numbers the pushes from 1 in row order.
            QCOMPARE(cells[0], QString::number(row + 1));
            QCOMPARE(cells[7], cell(f, row, 7));
        }
        // the last push has no cycle: an empty cell keeps the columns in place
        QVERIFY(lines[lines.size() - 2].contains(QStringLiteral("\t\t")));

        // Row 2 is the third push, which is lines[3] because lines[0] is the header.
        list(f).selectRow(2);
        press(f, cmd::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(),
            lines[0] + QStringLiteral("\r\n") + lines[3] + QStringLiteral("\r\n"));
    }

    // The summary has no bar: Ctrl+C in its list copies the selected rows
    // with their push columns.
    void ctrlCCopiesTheSummarysRows()
    {
        FrameFixture f;
        f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
        f.frame->runCommand(cmd::Summary);
        // Keyboard focus arrives only once the window is active, so the test waits for it with
        // QTRY_VERIFY.
        f.frame->activateWindow();
        list(f).setFocus();
        QTRY_VERIFY(list(f).hasFocus());
        list(f).selectRow(1);
        // Clearing the clipboard first means that text left by an earlier test cannot pass the
        // checks.
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(&list(f), QKeySequence::Copy);
        const QStringList lines
            = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0],
            QStringLiteral("Attempt (#)\tSpeed (km/h)\tPower (W)\tForce (N)\tPushes\t"
                           "Stroke rate (1/min)\tMean peak force (N)\tMean impulse (N s)\t"
                           "Net peak force (N)\tLeft-right peak (%)\tLeft-right impulse (%)"));
        QStringList row;
        // The copied row is compared with the cells' text after simplified() has collapsed its
        // whitespace.
        for (int column = 0; column < 11; ++column)
            row << cell(f, 1, column).simplified();
        QCOMPARE(lines[1], row.join(QLatin1Char('\t')));
    }

    void printsTwentyEightPushesAPage()
    {
        FrameFixture f;
        // With 20000 samples and a push every 600 samples, there are up to 34 pushes, so the
        // report needs two pages at 28 pushes a page.
        f.open(f.writePushMeasurement(QStringLiteral("long.qvd"), 20000));
        f.frame->runCommand(cmd::PushesReport);
        const int rows = list(f).rowsModel().rowCount();
        QVERIFY(rows > 28 && rows <= 56);
        // a page taller than A4, so the 28 a page is the report's and not the paper's
        QImage page(800, 1200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        // Either page index reports a total of 2 pages. The short measurement below, with about 10
        // pushes, reports 1.
        QCOMPARE(f.view().printPage(painter, 3.78, 0), 2);
        QCOMPARE(f.view().printPage(painter, 3.78, 1), 2);

        f.open(f.writePushMeasurement(QStringLiteral("short.qvd")));
        f.frame->runCommand(cmd::PushesReport);
        QCOMPARE(f.view().printPage(painter, 3.78, 0), 1);
        // Export PDF proposes the report's name beside the measurement
        f.prompts.fileNames.push_back(f.dir.filePath(QStringLiteral("short-pushes.pdf")));
        f.frame->findChild<QAction*>(QStringLiteral("exportPdf"))->trigger();
        QCOMPARE(
            f.prompts.proposedNames.last(), f.dir.filePath(QStringLiteral("short-pushes.pdf")));
        QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("short-pushes.pdf"))));
    }

    void detectionLevelsRefillTheReportAndTheSummary()
    {
        FrameFixture f;
        f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
        f.frame->runCommand(cmd::Summary);
        // The summary has 11 columns, and column 4 holds the count of whole pushes.
        QCOMPARE(list(f).rowsModel().columnCount(), 11);
        // The expected count comes from analyseAttempt with default settings, which are the levels
        // in force before the dialog opens.
        const auto whole = qv::analysis::analyseAttempt(*f.ws, 0, {}).figures.wholePushes;
        QVERIFY(whole > 5);
        QCOMPARE(cell(f, 0, 4), QString::number(whole));
        // trigger() blocks while the modal dialog runs, so a zero timer fills in the dialog and
        // accepts it.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // above every push's 500 N
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("enterLevel"))->setValue(600.0);
            dialog->accept();
        });
        f.frame->findChild<QAction*>(QStringLiteral("pushDetection"))->trigger();
        // The summary is refilled as soon as the dialog is accepted, and the report opened
        // afterwards has no rows.
        QCOMPARE(cell(f, 0, 4), QStringLiteral("0"));
        f.frame->runCommand(cmd::PushesReport);
        QCOMPARE(list(f).rowsModel().rowCount(), 0);
        // the defaults again for the other tests
        qv::app::storePushDetection({});
    }
};

QTEST_MAIN(PushesReportTest)
#include "PushesReportTest.moc"
