/*
 * Opens measurements in a FrameFixture and exercises the report views of the results list. The
 * reportHands helpers pick drop-down entries and press dialog-bar buttons by emitting the bar's
 * signals, as the operator's actions would. The tests then read the list's rows model, geometry,
 * column widths and header image, along with the clipboard, the painted page and the exported
 * noname.xml. Expected texts come from the results and analysis functions the list is built from
 * (intervalTableRows, copyText, attemptPushCells and others), so the view is checked against them.
 * Fixed strings remain only where a layout or text must stay exactly as shown.
 */
#include "FrameFixture.h"
#include "ReportHands.h"

#include "support/SettingsSandbox.h"

#include "app/CMLHeaderCtrl.h"
#include "app/CforceList.h"
#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/SpreadsheetLaunch.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushTable.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include <cstdlib>
#include <limits>

using namespace qv::app;
using namespace reportHands;

namespace {

// Text currently on the application's clipboard.
QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Decodes a library string as local 8-bit text of its own length, so it can be compared with the
// list's and the clipboard's Qt strings.
QString localText(const std::string& s)
{
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

} // namespace

// The reports in the results list: the digital report with bar 138, its
// Copy and Copy All, the summary and the diagnose graph.
class ReportTest : public QObject {
    Q_OBJECT

private:
    // the launch setting of these tests stays out of the user's settings
    SettingsSandbox settings_;

    // Paints the current view's page onto a white image. It is used only to compare two fixtures'
    // pages pixel for pixel.
    static QImage printed(FrameFixture& f)
    {
        QImage page(800, 1140, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        f.view().printPage(painter, 3.78);
        return page;
    }
    // Returns an empty array when no export exists, so two fixtures that both wrote nothing still
    // compare equal.
    static QByteArray exported(FrameFixture& f)
    {
        QFile file(f.dir.filePath(QStringLiteral("noname.xml")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The text the list shows in a cell, read through the display role of its model.
    static QString cell(FrameFixture& f, int row, int column)
    {
        const auto& model = list(f).rowsModel();
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }

private slots:
    void digitalReportShowsTheListAndFillsBar138()
    {
        FrameFixture f;
        opened(f, 2, 10001);
        QVERIFY(f.frame->runCommand(cmd::Digital));
        QCOMPARE(f.view().displayMode(), DisplayMode::DigitalReport);
        QCOMPARE(f.frame->dialogBar()->templateId(), bar::Digital);
        // At the fixture's default window size the list sits at (10, 50) and is 720 by 330 pixels.
        QCOMPARE(list(f).geometry(), QRect(10, 50, 720, 330));
        QVERIFY(list(f).isVisible());
        // one row per sample at an interval of 1 ms
        QCOMPARE(list(f).rowsModel().rowCount(), 10001);
        // Labels are right-aligned in fields of eight characters on each side of the dash.
        QCOMPARE(cell(f, 0, 0), QStringLiteral("       1 -       1"));
        QCOMPARE(list(f).rowsModel().columnCount(), 4);
        QCOMPARE(list(f).columnWidth(0), 120);
        QCOMPARE(list(f).columnWidth(1), 150);
        QCOMPARE(list(f).headerCtrl()->height(), CMLHeaderCtrl::kHeight);

        // a larger window: the list takes its extra width and height and
        // the columns share the width, the first and second as before
        f.frame->resize(1600, 1000);
        // The window grows by 800 by 400 pixels, and the list grows by exactly the same amounts.
        QTRY_COMPARE(list(f).geometry(), QRect(10, 50, 720 + 800, 330 + 400));
        int total = 0;
        for (int c = 0; c < 4; ++c)
            total += list(f).columnWidth(c);
        const int columns = list(f).columnWidth(0) + list(f).columnWidth(1);
        QVERIFY(total > 1200 && total <= list(f).viewport()->width());
        // Cross-multiplying checks the 120 : 150 ratio of the first two columns without division
        // rounding.
        QCOMPARE(list(f).columnWidth(0) * 150, list(f).columnWidth(1) * 120);
        QVERIFY(columns > 270);
        f.frame->resize(800, 600);
        QTRY_COMPARE(list(f).geometry(), QRect(10, 50, 720, 330));
        QCOMPARE(list(f).columnWidth(0), 120);

        QComboBox* interval = combo(f, cmd::IntervalSelector);
        QCOMPARE(interval->count(), 10001);
        QCOMPARE(interval->currentIndex(), 0);
        QCOMPARE(interval->itemText(0), QStringLiteral("Time (ms) 1"));
        QCOMPARE(interval->itemText(10000), QStringLiteral("Time (ms) 10001"));
        QComboBox* attempts = combo(f, cmd::Repetition);
        QCOMPARE(attempts->count(), 2);
        QCOMPARE(attempts->itemText(1), QStringLiteral("Attempt No. 2"));

        // Digital again does nothing: the same bar and list
        DialogBar* bar = f.frame->dialogBar();
        // Index 9 is a 10 ms interval. 10001 samples then give 1000 full intervals plus one of a
        // single sample, which is 1001 rows.
        choose(f, cmd::IntervalSelector, 9);
        QVERIFY(f.frame->runCommand(cmd::Digital));
        QCOMPARE(f.frame->dialogBar(), bar);
        // Running Digital again keeps the same bar object and the chosen interval.
        QCOMPARE(list(f).rowsModel().rowCount(), 1001);
    }

    void intervalOf1000MsOn2500SamplesGivesThreeRows()
    {
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Digital);
        // Index 999 is a 1000 ms interval. 2500 samples give two full intervals and a last one
        // from 2001 to 2500.
        choose(f, cmd::IntervalSelector, 999);
        QCOMPARE(f.view().intervalEntry(), 999);
        QCOMPARE(list(f).rowsModel().rowCount(), 3);
        QCOMPARE(cell(f, 0, 0), QStringLiteral("       1 -    1000"));
        QCOMPARE(cell(f, 1, 0), QStringLiteral("    1001 -    2000"));
        QCOMPARE(cell(f, 2, 0), QStringLiteral("    2001 -    2500"));
    }

    void attemptSelectorKeepsTheIntervalInForce()
    {
        FrameFixture f;
        opened(f, 2, 3000);
        f.frame->runCommand(cmd::Digital);
        // Choosing attempt index 1 leaves the interval at index 0 (1 ms). The rows must equal
        // intervalTableRows for attempt 1 and interval 1, which is one row per sample.
        choose(f, cmd::Repetition, 1);
        QCOMPARE(f.view().selectedAttempt(), 1);
        QCOMPARE(combo(f, cmd::IntervalSelector)->currentIndex(), 0);
        const auto expected = qv::results::intervalTableRows(f.ws->record, 1, 1);
        QCOMPARE(list(f).rows(), expected);
        QCOMPARE(list(f).rowsModel().rowCount(), 3000);
    }

    void copyPutsTheSelectedRowsOnTheClipboard()
    {
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Digital);
        // Copy with no row selected puts up a message and nothing else.
        press(f, cmd::Copy);
        QCOMPARE(f.prompts.messages, QStringList { QStringLiteral("No items were selected!") });

        // Selects rows 1 and 2. The expected text is the header followed by those rows in order,
        // each line ending in CR LF.
        list(f).selectRow(1);
        list(f).selectionModel()->select(list(f).rowsModel().index(2, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        press(f, cmd::Copy);
        const auto& rows = list(f).rows();
        std::string expected = qv::results::copyHeader(qv::results::kIntervalTable);
        qv::results::appendCopyRow(expected, rows[1]);
        qv::results::appendCopyRow(expected, rows[2]);
        QCOMPARE(clipboardText(), localText(expected));
        QVERIFY(clipboardText().startsWith(QStringLiteral(
            "Time interval  Force   Speed  Power  \r\n(ms)  (N)  (km/h)  (W)  \r\n")));

        // Copy All: what `quorvalenta-cli digital` prints
        press(f, cmd::CopyAll);
        QCOMPARE(
            clipboardText(), localText(qv::results::copyText(qv::results::kIntervalTable, rows)));
        // Copy All needs no selection, so no second message appears.
        QCOMPARE(f.prompts.messages.size(), 1);

        // power-test data: the power titles over the list's rows
        f.ws->record.powerTest = 1;
        press(f, cmd::CopyAll);
        QCOMPARE(
            clipboardText(), localText(qv::results::copyText(qv::results::kPowerTitleTable, rows)));
        QVERIFY(clipboardText().startsWith(QStringLiteral("Time interval  Force  Speed  Power  ")));
    }

    void copyAllOfAnEmptyListGivesTheTwoHeaderLines()
    {
        FrameFixture f;
        opened(f, 1, 2500);
        // A negative sample count for the only attempt gives no rows and no interval entries.
        f.ws->record.sampleCount[0] = -1; // an attempt that never recorded
        f.frame->runCommand(cmd::Digital);
        QCOMPARE(list(f).rowsModel().rowCount(), 0);
        QCOMPARE(combo(f, cmd::IntervalSelector)->count(), 0);
        press(f, cmd::CopyAll);
        // Even with no rows, Copy All still copies the two title lines and shows no message.
        QCOMPARE(clipboardText(),
            QStringLiteral(
                "Time interval  Force   Speed  Power  \r\n(ms)  (N)  (km/h)  (W)  \r\n"));
        QVERIFY(f.prompts.messages.isEmpty());
    }

    void otherReportsEmptyAndHideTheList()
    {
        FrameFixture f;
        opened(f, 2, 2500);
        f.frame->runCommand(cmd::Digital);
        f.frame->runCommand(cmd::CurveGraph);
        QCOMPARE(f.frame->dialogBar()->templateId(), bar::CurveGraph);
        // The curve graph's bar replaces the digital one, and the list is emptied and sized to
        // nothing.
        QCOMPARE(list(f).geometry().size(), QSize(0, 0));
        QCOMPARE(list(f).rowsModel().rowCount(), 0);
        QCOMPARE(list(f).rowsModel().columnCount(), 0);

        f.frame->runCommand(cmd::Summary);
        // Summary has no dialog bar. ResetView from the summary hides and empties the list again.
        QVERIFY(!f.frame->dialogBar());
        f.frame->runCommand(cmd::ResetView);
        QCOMPARE(list(f).geometry().size(), QSize(0, 0));
        QCOMPARE(list(f).rowsModel().rowCount(), 0);
    }

    void headerDrawsTwoLinesInGreyBoxes()
    {
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Digital);
        CMLHeaderCtrl* header = list(f).headerCtrl();
        const QImage image = header->grab().toImage();
        // The header is 48 pixels high. Its boxes are filled with grey C8C8C8, with dark borders
        // at x 0 and y 47.
        QCOMPARE(image.height(), 48);
        auto grey = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xC8C8C8u; };
        auto black = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (qGray(image.pixel(x, y)) < 80)
                        return true;
            return false;
        };
        // "Time interval" above "(ms)" in the first 120 pixels, bordered
        QVERIFY(grey(3, 3) && grey(116, 44));
        QVERIFY(black(0, 10, 0, 40) && black(10, 47, 110, 47));
        // Dark pixels in the upper half are the first title line, and those in the lower middle
        // are the second.
        QVERIFY(black(15, 4, 105, 21) && black(40, 24, 80, 41));
        // The left part of the lower half stays blank.
        QVERIFY(!black(3, 24, 38, 41)); // "(ms)" is short and centred
        // a title wider than its column is cut at the column's edges
        header->resizeSection(3, 16); // "Power" ends the header in a column too narrow
        const QImage narrow = header->grab().toImage();
        auto darkIn = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (qGray(narrow.pixel(x, y)) < 80)
                        return true;
            return false;
        };
        // The checks use the column's own span after the resize, and the region to the right of it
        // must be free of the title's pixels.
        const int left = header->sectionPosition(3);
        const int right = left + header->sectionSize(3);
        QVERIFY(header->sectionSize(3) < 30);
        QVERIFY(darkIn(left + 2, 4, right - 3, 21)); // the middle of "Power"
        QVERIFY(!darkIn(right + 1, 4, right + 20, 41)); // nothing of it past the column
    }

    void aTestStartHidesTheList()
    {
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Summary);
        // Starting a live graph from the summary hides and empties the list.
        f.view().beginLiveGraph(DisplayMode::LiveForceTest, 0, 1, 2000);
        QCOMPARE(list(f).geometry().size(), QSize(0, 0));
        QCOMPARE(list(f).rowsModel().rowCount(), 0);
    }

    void summaryAndDiagnoseGraphShowTheAttemptTable()
    {
        FrameFixture f;
        opened(f, 3, 2500);
        f.frame->runCommand(cmd::Digital);
        QVERIFY(f.frame->runCommand(cmd::Summary));
        QCOMPARE(f.view().displayMode(), DisplayMode::SummaryReport);
        QVERIFY(!f.frame->dialogBar());
        // the attempts' pushes after their three results
        QCOMPARE(list(f).geometry(), QRect(10, 50, 720, 160));
        QCOMPARE(list(f).rowsModel().rowCount(), 3);
        QCOMPARE(list(f).rowsModel().columnCount(), 11);
        QCOMPARE(cell(f, 2, 0), QStringLiteral("       3"));
        QCOMPARE(list(f).rowsModel().headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Stroke rate\n(1/min)"));
        // Figures of attempt index 2, the third row. Columns 4 to 7 hold its push cells and 8 to
        // 10 its leg cells, in the order the analysis returns them.
        const auto figures = qv::analysis::analyseAttempt(*f.ws, 2, {}).figures;
        const auto pushes = qv::analysis::attemptPushCells(figures);
        for (int column = 4; column < 8; ++column)
            QCOMPARE(cell(f, 2, column), localText(pushes[std::size_t(column - 4)]));
        const auto legs = qv::analysis::attemptLegCells(figures);
        for (int column = 8; column < 11; ++column)
            QCOMPARE(cell(f, 2, column), localText(legs[std::size_t(column - 8)]));
        // eleven columns, narrowed in proportion to fit the list
        int widths = 0;
        for (int column = 0; column < 11; ++column)
            widths += list(f).columnWidth(column);
        QVERIFY(widths <= list(f).width());
        // The first two columns stay in the ratio 68 : 88 to within rounding. For example, a first
        // column of 68 pixels allows a second of 87 to 89.
        QVERIFY(std::abs(list(f).columnWidth(1) * 68 - list(f).columnWidth(0) * 88) <= 88);
        const QString speed = cell(f, 0, 1);

        // Summary again rebuilds nothing, even when the data changed
        f.ws->record.sampleCount[0] = 0; // no samples: results 0, 0, 0
        QVERIFY(f.frame->runCommand(cmd::Summary));
        QCOMPARE(cell(f, 0, 1), speed);

        // the diagnose graph recomputes the results
        QVERIFY(f.frame->runCommand(cmd::DiagnoseGraph));
        QCOMPARE(f.view().displayMode(), DisplayMode::DiagnoseGraph);
        QCOMPARE(list(f).geometry(), QRect(80, 50, 530, 140));
        QCOMPARE(cell(f, 0, 1), QStringLiteral("     0"));
        QCOMPARE(cell(f, 1, 1), speed);
    }

    // The calibration of a damaged file: each report says why it shows
    // nothing instead of listing nan.
    void aDamagedCalibrationShowsItsMessageInsteadOfNan()
    {
        FrameFixture f;
        opened(f, 2, 2500);
        // A NaN force factor. Each report must show no rows and exactly one message, the
        // damaged-calibration text that names the factor.
        f.ws->record.testCalibration.forceFactor = std::numeric_limits<float>::quiet_NaN();
        const QString damaged
            = QString::fromStdString(qv::results::damagedCalibrationMessage(f.ws->record));
        QVERIFY(damaged.contains(QStringLiteral("(force factor nan)")));
        for (const int report : { cmd::Digital, cmd::Summary, cmd::DiagnoseGraph }) {
            f.prompts.messages.clear();
            QVERIFY(f.frame->runCommand(report));
            QCOMPARE(list(f).rowsModel().rowCount(), 0);
            QCOMPARE(f.prompts.messages, QStringList { damaged });
        }
    }

    // Storage past a file's attempts keeps the previous file's samples; no
    // report, page or export shows them.
    void aFileWithoutAttemptsShowsNothingOfThePreviousOne_data()
    {
        // The test runs once per report command: digital, summary and diagnose.
        QTest::addColumn<int>("report");
        QTest::newRow("digital") << int(cmd::Digital);
        QTest::newRow("summary") << int(cmd::Summary);
        QTest::newRow("diagnose") << int(cmd::DiagnoseGraph);
    }

    void aFileWithoutAttemptsShowsNothingOfThePreviousOne()
    {
        QFETCH(int, report);
        // The spreadsheet program is set to the Unix command true, so the exports of the digital
        // case open nothing.
        QSettings().setValue(QString::fromLatin1(kSpreadsheetProgramKey), QStringLiteral("true"));
        // after first holds a three-attempt file and then opens an empty one. alone opens only the
        // empty file.
        FrameFixture after;
        after.open(after.writeMeasurement(QStringLiteral("three.qvd"), 3, 2500));
        FrameFixture alone;
        for (FrameFixture* f : { &after, &alone }) {
            f->open(f->writeMeasurement(QStringLiteral("none.qvd"), 0, 0));
            QCOMPARE(f->ws->record.attemptCount.load(), 0);
            QVERIFY(f->frame->runCommand(report));
        }
        // Both fixtures must show the same rows, the same painted page and, for the digital
        // report, the same interval entries and export.
        QVERIFY(list(after).rows() == list(alone).rows());
        QCOMPARE(list(after).rowsModel().rowCount(), 0);
        QCOMPARE(printed(after), printed(alone));
        if (report == cmd::Digital) {
            QCOMPARE(combo(after, cmd::IntervalSelector)->count(),
                combo(alone, cmd::IntervalSelector)->count());
            press(after, cmd::ExportXml);
            press(alone, cmd::ExportXml);
            QCOMPARE(exported(after), exported(alone));
        }
        QSettings().remove(QString::fromLatin1(kSpreadsheetProgramKey));
    }

    void copyAllKeepsFullFieldsApart()
    {
        FrameFixture f;
        // 307.1 N and 1234.5 N at 18 km/h give 1535 W and 6172 W; -0.04 N is 0.0
        f.open(f.write(QStringLiteral("full.qvd"), forceRows({ 30710, 123450, -4, 4100 }, 0.01f)));
        f.frame->runCommand(cmd::Digital);
        // The third force, -0.04 N, is shown as 0.0.
        QCOMPARE(cell(f, 2, 1), QStringLiteral("   0.0"));
        press(f, cmd::CopyAll);
        const QStringList lines = clipboardText().split(QStringLiteral("\r\n"));
        // Two title lines, four rows, and an empty piece after the final CR LF.
        QCOMPARE(lines.size(), 2 + 4 + 1);
        QCOMPARE(lines.last(), QString());
        const auto means = qv::results::computeIntervalMeans(f.ws->record, 0, 1);
        // Accepts a decimal comma as well as a point, so the locale's separator does not matter.
        auto number = [](QString text) {
            return text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        for (int k = 0; k < 4; ++k) {
            // the label's three fields, then force, speed and power
            const QStringList fields = lines[2 + k].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(fields.size(), 6);
            QCOMPARE(fields[0].toInt(), k + 1);
            QCOMPARE(fields[2].toInt(), k + 1);
            // A tolerance of 0.051 allows for rounding to one decimal.
            QVERIFY(qAbs(number(fields[3]) - means[std::size_t(k)].force) < 0.051);
            QCOMPARE(number(fields[4]), 18.0);
            QVERIFY(qAbs(number(fields[5]) - means[std::size_t(k)].power) < 0.051);
        }
        QVERIFY(means[0].power > 1000 && means[1].force > 1000);
        // a row whose values fit its fields stays as it was
        QCOMPARE(lines[5], QStringLiteral("       4 -       4  41.0    18 205.0"));
        QVERIFY(!clipboardText().contains(QStringLiteral("-0.0")));
    }

    void intervalSelectorScrollsAndTakesATypedNumber()
    {
        // a pause between keys starts a new number: long here, so a slow
        // build never splits one
        QApplication::setKeyboardInputInterval(60000);
        FrameFixture f;
        opened(f, 1, 2500);
        f.frame->runCommand(cmd::Digital);
        QComboBox* interval = combo(f, cmd::IntervalSelector);

        // typed on the closed list: chosen at once
        QTest::keyClicks(interval, QStringLiteral("100"));
        QCOMPARE(interval->currentIndex(), 99);
        QCOMPARE(f.view().intervalEntry(), 99);
        QCOMPARE(list(f).rowsModel().rowCount(), 25);

        // the open list scrolls; a typed number is marked and Enter takes it
        interval->showPopup();
        QAbstractItemView* entries = interval->view();
        QTRY_VERIFY(entries->isVisible());
        QVERIFY(entries->verticalScrollBar()->isVisible());
        // In the open list, typing only moves the marked entry to 250. The interval in force stays
        // at index 99 until Enter.
        QTest::keyClicks(entries, QStringLiteral("250"));
        QCOMPARE(entries->currentIndex().row(), 249);
        QCOMPARE(f.view().intervalEntry(), 99);
        QTest::keyClick(entries, Qt::Key_Return);
        QTRY_VERIFY(!entries->isVisible());
        QCOMPARE(interval->currentIndex(), 249);
        QCOMPARE(f.view().intervalEntry(), 249);
        // Taking 250 ms turns 2500 samples into 10 rows.
        QCOMPARE(list(f).rowsModel().rowCount(), 10);

        // a digit that would pass the last entry starts a new number
        QTest::keyClicks(interval, QStringLiteral("2503"));
        QCOMPARE(interval->currentIndex(), 2);
    }

    void diagnoseTableShowsAllItsColumns()
    {
        for (const int attempts : { 3, 10 }) {
            FrameFixture f;
            opened(f, attempts, 2500);
            f.frame->runCommand(cmd::DiagnoseGraph);
            CforceList& table = list(f);
            QCOMPARE(table.geometry(), QRect(80, 50, 530, 140));
            // ten rows need the vertical scroll bar
            QTRY_COMPARE(table.verticalScrollBar()->isVisible(), attempts == 10);
            // Lets pending layout events settle before the horizontal scroll bar is checked.
            QCoreApplication::processEvents();
            QVERIFY(!table.horizontalScrollBar()->isVisible());
            const CMLHeaderCtrl* header = table.headerCtrl();
            // The last column ends within the viewport and is kept wider than 120 pixels.
            QVERIFY(
                header->sectionPosition(3) + header->sectionSize(3) <= table.viewport()->width());
            QVERIFY(header->sectionSize(3) > 120);
        }
        // the summary's list has room for all eight columns
        FrameFixture f;
        opened(f, 10, 2500);
        f.frame->runCommand(cmd::Summary);
        QCoreApplication::processEvents();
        QVERIFY(!list(f).horizontalScrollBar()->isVisible());
        const CMLHeaderCtrl* header = list(f).headerCtrl();
        // With ten attempts in the summary, column 7 still ends within the viewport, and no
        // horizontal bar appears.
        QVERIFY(header->sectionPosition(7) + header->sectionSize(7) <= list(f).viewport()->width());
    }
};

QTEST_MAIN(ReportTest)
#include "ReportTest.moc"
