// Subject > History in the main window: the table of a register of three
// test days, its trend, and a dot opened in the window.
#include "FrameFixture.h"
#include "OperatorHands.h"

#include "support/ScriptedSubjectRegister.h"
#include "support/Season.h"

#include "app/CforceList.h"
#include "app/DialogBar.h"
#include "app/HistoryWindow.h"
#include "app/TrendView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <fcntl.h>
#include <sys/stat.h>

using namespace qv::app;
using namespace qv::app::hands;

namespace {

// Columns of the history table. Four Summary figures start at kAttempt, and kSpeed + 1 and kSpeed
// + 2 are the power and force columns, per the copied header.
constexpr int kDate = 0;
constexpr int kFile = 1;
constexpr int kAttempt = 3;
constexpr int kSpeed = 4;

// Allows for sanitizer builds on two busy cores.
constexpr int kReadTimeoutMs = 60000;

} // namespace

// init gives each slot a new season register and frame, and cleanup destroys them, so the rows
// always start from the three files written in init.
class HistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Season> reg;
    // The scripted register points the frame at the season's program folder and reports a valid
    // subject unless a slot says otherwise.
    ScriptedSubjectRegister subjects;
    // The directory is a member of the test object, so it and the history cache inside it last
    // across slots while each slot's frame is rebuilt.
    QTemporaryDir userData;
    std::unique_ptr<FrameFixture> f;
    // Full paths of the three measurements, used to match the file column's tooltip and the
    // trend's points.
    QString september, november, january;

    // Opens History from the Subject menu and waits up to kReadTimeoutMs for the read to end. It
    // returns nullptr if the menu press fails, no window appears or the read does not finish.
    HistoryWindow* openHistory()
    {
        if (!press(*f->frame, QStringLiteral("Subject"), QStringLiteral("History")))
            return nullptr;
        HistoryWindow* window = f->frame->historyWindow();
        return window && QTest::qWaitFor([window] { return !window->reading(); }, kReadTimeoutMs)
            ? window
            : nullptr;
    }

    // The file of the table's row `row` (of seven attempts by date).
    QString fileOfRow(int row) const { return row < 2 ? september : row < 5 ? november : january; }

    // The model's data at (row, column) for the given role, as text.
    QString cell(HistoryWindow& window, int row, int column, int role = Qt::DisplayRole) const
    {
        return window.rows().data(window.rows().index(row, column), role).toString();
    }

private slots:
    // November is written first and has three attempts, the others two. Sorted by date the table
    // has seven rows: 0–1 from September, 2–4 from November, 5–6 from January.
    void init()
    {
        reg = std::make_unique<Season>();
        QVERIFY(userData.isValid());
        // written out of date order, November the best day
        november = qtPath(reg->write("test1.qvd", season2023::kNovember, strokeMeasurement(3, 2)));
        september
            = qtPath(reg->write("test1.qvd", season2023::kSeptember, strokeMeasurement(2, 0)));
        january = qtPath(reg->write("test1.qvd", season2023::kJanuary, strokeMeasurement(2, 1)));
        subjects.valid = true;
        subjects.subject.name = "Family Given";
        subjects.folder = reg->programFolder().string();
        FrameContext context;
        context.subjectRegister = &subjects;
        context.subjectChosen = true;
        // The cache path lies in userData, outside the register, which the row test checks by
        // counting the register's files.
        context.historyCachePath = userData.filePath(QStringLiteral("history-cache")).toStdString();
        f = std::make_unique<FrameFixture>(context);
    }

    // The frame and its history window are destroyed before the register directory is removed.
    void cleanup()
    {
        f.reset();
        reg.reset();
    }

    void theCommandSitsAfterSubjectInfoAndNeedsAValidSubject()
    {
        // History must sit on the toolbar right after SubjectInfo and under the Subject menu, and
        // be enabled with a valid subject.
        auto* toolbar = f->frame->findChild<QToolBar*>(QStringLiteral("toolbar59392"));
        QVERIFY(toolbar);
        const QList<QAction*> buttons = toolbar->actions();
        const qsizetype info = buttons.indexOf(f->frame->commandAction(cmd::SubjectInfo));
        QCOMPARE(buttons.value(info + 1), f->frame->commandAction(cmd::History));
        QCOMPARE(menuItem(*f->frame, QStringLiteral("Subject"), QStringLiteral("History")),
            f->frame->commandAction(cmd::History));
        QVERIFY(f->frame->commandAction(cmd::History)->isEnabled());

        // the save flow finds the register without a subject, and the
        // operator cancels the subject dialog
        subjects.valid = false;
        subjects.dialogAnswers = { false };
        // The register turns invalid and the subject dialog is cancelled, so the save fails. From
        // then on History is disabled, its command returns false and no window opens.
        QVERIFY(!f->frame->saveMeasurement());
        QVERIFY(!f->frame->commandAction(cmd::History)->isEnabled());
        QVERIFY(!f->frame->runCommand(cmd::History));
        QVERIFY(!f->frame->historyWindow());

        // a subject chosen in Open's load dialog, its file dialog then cancelled
        subjects.loadResults = { SubjectRegister::kLoadSubjectData };
        subjects.valid = true;
        // Open returns true even though its file dialog is cancelled, because choosing a subject
        // in the load dialog already makes the register valid and History enabled again.
        QVERIFY(f->frame->runCommand(cmd::Open));
        QVERIFY(f->frame->commandAction(cmd::History)->isEnabled());

        // a lab without a register has no subject folder to look in
        FrameFixture plain;
        // A frame built with no subject register has History disabled from the start.
        QVERIFY(!plain.frame->commandAction(cmd::History)->isEnabled());
    }

    void everyAttemptByDateWithTheSummarysNumbersAndAnUnreadableFileGreyed()
    {
        const QString broken
            = qtPath(reg->writeBroken(Season::dayName(season2023::kNovember), "test2.qvd"));
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        // Seven attempts (2 + 3 + 2) plus one row for the broken file.
        QCOMPARE(window->rows().rowCount(), 2 + 3 + 2 + 1);
        const QStringList dates { "2023-09-12", "2023-09-12", "2023-11-12", "2023-11-12",
            "2023-11-12", "2024-01-12", "2024-01-12" };
        for (int row = 0; row < 7; ++row) {
            QVERIFY(cell(*window, row, kDate).startsWith(dates[row]));
            QCOMPARE(cell(*window, row, kFile, Qt::ToolTipRole), fileOfRow(row));
        }
        // the numbers the Summary shows for each file, attempt by attempt
        int row = 0;
        // Opens each file in date order and runs Summary. Each Summary row, trimmed, must equal
        // four table cells from kAttempt on, row for row. The counter then proves the seven
        // attempts line up.
        for (const QString& file : { september, november, january }) {
            QVERIFY(f->frame->openMeasurementFile(file, qv::results::OpenCommand::Open));
            QVERIFY(f->frame->runCommand(cmd::Summary));
            for (const qv::results::RowTexts& summary : f->view().forceList()->rows()) {
                for (int column = 0; column < 4; ++column)
                    QCOMPARE(cell(*window, row, kAttempt + column),
                        QString::fromStdString(summary[std::size_t(column)]).trimmed());
                ++row;
            }
        }
        QCOMPARE(row, 7);
        // listed after the attempts, greyed, with the reader's reason
        QVERIFY(window->rows().isUnreadable(7));
        QCOMPARE(cell(*window, 7, kFile, Qt::ToolTipRole), broken);
        QVERIFY(!cell(*window, 7, HistoryRowsModel::kReasonColumn).isEmpty());
        QCOMPARE(window->rows().data(window->rows().index(7, kFile), Qt::ForegroundRole),
            QVariant(QApplication::palette().brush(QPalette::Disabled, QPalette::Text)));
        QVERIFY(!window->rows().data(window->rows().index(0, kFile), Qt::ForegroundRole).isValid());
        QCOMPARE(window->table()->columnSpan(7, HistoryRowsModel::kReasonColumn),
            window->rows().columnCount() - HistoryRowsModel::kReasonColumn);
        // kept per user, never in the register
        QVERIFY(QFileInfo::exists(userData.filePath(QStringLiteral("history-cache"))));
        // Only the three measurements and the broken file lie in the register, so the cache was
        // written elsewhere.
        QDirIterator inRegister(
            qtPath(reg->root().path()), QDir::Files, QDirIterator::Subdirectories);
        QStringList registerFiles;
        while (inRegister.hasNext())
            registerFiles << inRegister.next();
        QCOMPARE(registerFiles.size(), 4);
    }

    // The kept results stand for a file only while its size, times and
    // inode stay: November's file spoilt with its size and modification time
    // kept (its change time moves) is read again and listed as unreadable,
    // the other files' rows as before.
    void aFileChangedBehindTheCachesBackIsReadAgain()
    {
        // Row 0's power value is kept to show that September's cached results survive while
        // November's are replaced.
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        QCOMPARE(window->rows().rowCount(), 7);
        const QString power = cell(*window, 0, kSpeed + 1);
        window->close();
        // November's file is overwritten with the same number of 'x' bytes and its access and
        // modification times put back. Only the change time, which utimensat cannot set, tells the
        // cache that the file changed.
        struct stat before { };
        QCOMPARE(::stat(QFile::encodeName(november).constData(), &before), 0);
        QFile file(november);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(QByteArray(file.size(), 'x')) == file.size());
        file.close();
        const timespec times[2] { before.st_atim, before.st_mtim };
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(november).constData(), times, 0), 0);

        window = openHistory();
        QVERIFY(window);
        // November's three rows become one unreadable row, giving 2 + 1 + 2 = 5. Exactly one row
        // is unreadable, and it is November's.
        QCOMPARE(window->rows().rowCount(), 2 + 1 + 2);
        QCOMPARE(cell(*window, 0, kSpeed + 1), power);
        int unreadable = 0;
        for (int row = 0; row < window->rows().rowCount(); ++row)
            if (window->rows().isUnreadable(row)) {
                ++unreadable;
                QCOMPARE(cell(*window, row, kFile, Qt::ToolTipRole), november);
            }
        QCOMPARE(unreadable, 1);
    }

    // A window of 1,590 pixels shows every column of the table above the
    // trend; the last one takes what the table has left.
    void aWideWindowShowsEveryColumn()
    {
        // At 1590 by 640, the last column must end inside the viewport yet be no narrower than its
        // size hint, and the trend must keep at least 250 pixels of height.
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        window->resize(1590, 640);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTableView* table = window->table();
        // Waits until the layout has given the table a width before measuring its header.
        QTRY_COMPARE(table->width() > 0, true);
        const QHeaderView* header = table->horizontalHeader();
        const int last = window->rows().columnCount() - 1;
        QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last)
                <= table->viewport()->width(),
            qPrintable(QStringLiteral("%1 + %2 > %3")
                           .arg(header->sectionViewportPosition(last))
                           .arg(header->sectionSize(last))
                           .arg(table->viewport()->width())));
        QVERIFY(header->sectionSize(last) >= header->sectionSizeHint(last));
        QVERIFY(window->trendView()->height() >= 250);
    }

    // The copy ends each line with CR LF: a title line, one line per readable row and an empty
    // piece after the last break, so the broken file adds no line. The file column holds the full
    // path, and the other checked cells equal the displayed text.
    void copyAllGivesTheTitlesAndEveryReadableRowTabSeparated()
    {
        reg->writeBroken(Season::dayName(season2023::kNovember), "test2.qvd");
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        QVERIFY(click(button(window, QStringLiteral("Copy All"))));
        const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 1 + 7 + 1); // ended by a line break
        QVERIFY(lines.first().startsWith(QStringLiteral(
            "Date\tFile\tKind\tAttempt\tSpeed (km/h)\tPower (W)\tForce (N)\tPushes\t")));
        for (int row = 0; row < 7; ++row) {
            const QStringList copied = lines[row + 1].split(QLatin1Char('\t'));
            QCOMPARE(copied.size(), window->rows().columnCount());
            QCOMPARE(copied[kFile], fileOfRow(row));
            for (int column : { kDate, kAttempt, kSpeed, kSpeed + 1, kSpeed + 2 })
                QCOMPARE(copied[column], cell(*window, row, column));
        }
        QVERIFY(lines.last().isEmpty());
    }

    // The figure chooser offers the header of every column from kSpeed on, with two-line headers
    // joined by a space, and starts on power.
    void theTrendFollowsTheFigureChosenFromEveryNumericColumn()
    {
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        QComboBox* chooser = window->figureChooser();
        QStringList offered;
        for (int i = 0; i < chooser->count(); ++i)
            offered << chooser->itemText(i);
        QStringList numeric;
        for (int column = kSpeed; column < window->rows().columnCount(); ++column)
            numeric << window->rows()
                           .headerData(column, Qt::Horizontal, Qt::DisplayRole)
                           .toString()
                           .replace(QLatin1Char('\n'), QLatin1Char(' ')); // two lines
        QCOMPARE(offered, numeric);
        QCOMPARE(chooser->currentText(), QStringLiteral("Power (W)"));

        // With force chosen, the trend has one point per row, each equal to the force cell when
        // printed to two decimals.
        chooser->setCurrentIndex(int(offered.indexOf(QStringLiteral("Force (N)"))));
        QCOMPARE(window->trend().figure, qv::analysis::HistoryFigure::Force);
        QCOMPARE(window->trend().points.size(), std::size_t(7));
        for (std::size_t dot = 0; dot < 7; ++dot)
            QCOMPARE(QString::number(window->trend().points[dot].value, 'f', 2),
                cell(*window, int(dot), kSpeed + 2));
        // the season holds force tests only: a power test's kind shows none
        QComboBox* kind = window->kindChooser();
        // Index 2 of the kind chooser shows no points and no rows because the season holds only
        // force tests. Indices 1 and 0 both show all seven.
        for (const auto& [index, attempts] :
            { std::pair { 2, 0 }, std::pair { 1, 7 }, std::pair { 0, 7 } }) {
            kind->setCurrentIndex(index);
            QCOMPARE(window->trend().points.size(), std::size_t(attempts));
            QCOMPARE(window->rows().rowCount(), attempts);
        }
        QVERIFY(QTest::qWaitFor([window] { return window->trendView()->drawn(); }));
    }

    // Runs the companion CLI over the same subject with XDG_DATA_HOME set to userData. It exits
    // with 1 because of the broken file, and its CSV must match the copied text in line count and
    // in the first seven fields of each line.
    void theCompanionsCsvEqualsCopyAllInTheirSharedColumns()
    {
        reg->writeBroken(Season::dayName(season2023::kNovember), "test2.qvd");
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        QVERIFY(click(button(window, QStringLiteral("Copy All"))));
        const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));

        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), userData.path());
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(QV_CLI_PATH),
            { QStringLiteral("history"), qtPath(reg->subject()), QStringLiteral("--format"),
                QStringLiteral("csv") });
        QVERIFY(cli.waitForFinished(kReadTimeoutMs));
        QCOMPARE(cli.exitCode(), 1); // the broken file
        QStringList csv = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
        QCOMPARE(csv.size(), copied.size());
        constexpr int kShared = 7;
        for (qsizetype line = 0; line < csv.size(); ++line) {
            // The CLI's lines are split on LF alone, so any CR left over is removed before the
            // fields are compared.
            csv[line].remove(QLatin1Char('\r'));
            QCOMPARE(csv[line].split(QLatin1Char(',')).mid(0, kShared),
                copied[line].split(QLatin1Char('\t')).mid(0, kShared));
        }
    }

    void clickingADotShowsThatAttemptInTheMainWindowAfterAskingToSave()
    {
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(QTest::qWaitFor([window] { return window->trendView()->drawn(); }));
        const qv::analysis::Trend& trend = window->trend();
        QCOMPARE(trend.points.size(), std::size_t(7));
        // November's third attempt
        std::size_t dot = 0;
        // Trend points number attempts from 1. The view and the Repetition combo count from 0, so
        // attempt 3 shows as index 2.
        while (dot < trend.points.size()
            && !(
                trend.points[dot].file == november.toStdString() && trend.points[dot].attempt == 3))
            ++dot;
        QVERIFY(dot < trend.points.size());
        // With unsaved data and "No" queued, clicking the dot asks once, loads November into the
        // main window and brings that window to the front.
        f->ws->record.dataSaved = 0; // something recorded and not saved
        f->prompts.answers = { false };
        QTest::mouseClick(
            window->trendView(), Qt::LeftButton, {}, window->trendView()->pointPosition(dot));
        QCOMPARE(f->prompts.questions, QStringList { QStringLiteral("Data not saved. Save?") });
        QCOMPARE(f->frame->lastFilePath(), november);
        QCOMPARE(f->view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f->view().selectedAttempt(), 2);
        auto* attempts = qobject_cast<QComboBox*>(f->frame->dialogBar()->control(cmd::Repetition));
        QVERIFY(attempts);
        QCOMPARE(attempts->currentIndex(), 2);
        // the main window comes to the front with the attempt
        QTRY_COMPARE(QApplication::activeWindow(), f->frame.get());

        // another dot of the measurement held, from a report without the
        // attempts: it is not read again, the curve graph shows the attempt
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // Summary replaces the curve graph. The marker value lets the test tell whether the file
        // is read again.
        QVERIFY(f->frame->runCommand(cmd::Summary));
        f->ws->record.samples.force(0)[0] = 12345; // what only the held one has
        std::size_t first = 0;
        while (first < trend.points.size()
            && !(trend.points[first].file == november.toStdString()
                && trend.points[first].attempt == 1))
            ++first;
        QVERIFY(first < trend.points.size());
        QTest::mouseClick(
            window->trendView(), Qt::LeftButton, {}, window->trendView()->pointPosition(first));
        // The marker survives and no second question is asked, so the held measurement was reused.
        // Only the curve graph and attempt 0 were shown.
        QCOMPARE(f->ws->record.samples.force(0)[0], 12345);
        QCOMPARE(f->prompts.questions.size(), 1);
        QCOMPARE(f->view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f->view().selectedAttempt(), 0);
        QTRY_COMPARE(QApplication::activeWindow(), f->frame.get());
    }

    void aDotWaitsForARunningTestToEnd()
    {
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        // With a test running, opening from the history refuses, without asking to save and
        // without loading a file. testIdle is then put back.
        f->ws->record.testIdle = 0; // between START and EXIT
        QVERIFY(!f->frame->openFromHistory(november, 0));
        QVERIFY(f->frame->lastFilePath().isEmpty());
        QCOMPARE(f->prompts.questions, QStringList());
        f->ws->record.testIdle = 1;
    }

    void theTrendPrintsAsOnePage()
    {
        HistoryWindow* window = openHistory();
        QVERIFY(window);
        int pages = 0;
        // whenModal catches the preview dialog and records its page count once pages exist. The
        // trend must fit on one page.
        qv::testing::whenModal([&pages](QWidget* dialog) {
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            QTRY_VERIFY(preview->pageCount() > 0);
            pages = preview->pageCount();
        });
        QVERIFY(click(button(window, QStringLiteral("Print Preview"))));
        QCOMPARE(pages, 1);

        // An empty file name takes the proposed path in the program folder. The file must then
        // exist, start with the PDF signature and produce no message.
        f->prompts.fileNames.push_back(QString()); // as proposed
        QVERIFY(click(button(window, QStringLiteral("Export PDF..."))));
        const QString proposed = qtPath(reg->programFolder() / "history-power.pdf");
        QCOMPARE(f->prompts.proposedNames, QStringList { proposed });
        QFile pdf(proposed);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
        QCOMPARE(f->prompts.messages, QStringList());
    }

    void cancelStopsTheReadAndShowsWhatWasRead()
    {
        // Sixty extra files of two attempts make 2 + 3 + 2 + 120 = 127 = 2 × 63 + 1 attempts,
        // enough that the read is still running when the window appears.
        for (int i = 0; i < 60; ++i)
            reg->write(QStringLiteral("extra%1.qvd").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                season2023::kJanuary, strokeMeasurement(2, 1));
        QVERIFY(press(*f->frame, QStringLiteral("Subject"), QStringLiteral("History")));
        HistoryWindow* window = f->frame->historyWindow();
        QVERIFY(window && window->reading());
        auto* progress = window->findChild<QProgressBar*>(QStringLiteral("historyProgress"));
        QVERIFY(progress && progress->isVisibleTo(window));
        // After Cancel the read stops with the cancelled flag set and fewer rows than all 127
        // attempts. The progress bar is hidden, and the status line begins with "Cancelled".
        QVERIFY(click(button(window, QStringLiteral("Cancel"))));
        QVERIFY(QTest::qWaitFor([window] { return !window->reading(); }, kReadTimeoutMs));
        QVERIFY(window->rows().history().cancelled);
        QVERIFY(window->rows().rowCount() < 2 * 63 + 1);
        QVERIFY(!progress->isVisibleTo(window));
        auto* status = window->findChild<QLabel*>(QStringLiteral("historyStatus"));
        QVERIFY(status && status->text().startsWith(QStringLiteral("Cancelled")));
    }
};

QTEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
