// A lab's day with a fresh installation, played through the window as the
// operator plays it: menus, toolbar, dialogs, the register's windows, the
// simulated unit's panel, clicks in the graph and the clipboard.
//
// With QUORVALENTA_SHOTS naming a folder, a picture of each step is written
// there (run under a display, e.g. xvfb-run).
#include "LabDayHands.h"
#include "OperatorHands.h"

#include "support/ScriptedPrompts.h"
#include "support/SettingsSandbox.h"

#include "app/CalibDlg.h"
#include "app/CforceList.h"
#include "app/CheckDlg.h"
#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/MainFrame.h"
#include "app/PerformDlg.h"
#include "app/Program.h"
#include "app/SimulatorPanel.h"
#include "app/SpreadsheetLaunch.h"
#include "app/ThalvimorView.h"
#include "app/WeightDlg.h"

#include "core/CalibrationFile.h"
#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "render/Geometry.h"
#include "render/HeaderStrip.h"
#include "results/MeasurementFile.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

using namespace qv::app;
using namespace qv::app::hands;
using namespace qv::app::labday;

namespace {

const QString kNoCalibration
    = QStringLiteral("Error opening file 'quorvalenta.cfg' make new calibration!");
const QString kSubject = QStringLiteral("Horvat Jana");
const QString kSubjectFolder = QStringLiteral("Horvat_Jana_1998");
const QStringList kSubjectFields { QStringLiteral("Jana"), QStringLiteral("Horvat"),
    QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("1998"), QStringLiteral("HK Orol"),
    QStringLiteral("62"), QStringLiteral("168"), QStringLiteral("sprinter") };

// The lab's folder, alive for the whole process.
QTemporaryDir& labFolder()
{
    static QTemporaryDir lab;
    return lab;
}

} // namespace

class LabDayTest : public QObject {
    Q_OBJECT

public:
    // Before the application and Qt Test's threads: the program finds its
    // folders through the environment, as on a fresh installation.
    static void initMain()
    {
        qputenv("QUORVALENTA_HOME",
            QFile::encodeName(labFolder().filePath(QStringLiteral("Quorvalenta"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(labFolder().filePath(QStringLiteral("user"))));
        qunsetenv("QUORVALENTA_UNIT");
    }

private:
    QTemporaryDir& lab_ = labFolder();
    ScriptedPrompts prompts_;
    std::unique_ptr<Program> program_;
    CMainFrame* frame_ = nullptr;
    int step_ = 0;

    QString programDir() const { return lab_.filePath(QStringLiteral("Quorvalenta")); }
    QString registerRoot() const { return lab_.filePath(QStringLiteral("DATA")); }
    QString subjectDay() const
    {
        return registerRoot() + QLatin1Char('/') + kSubjectFolder + QStringLiteral("/QUORVALENTA/")
            + dateFolder(int32_t(QDateTime::currentSecsSinceEpoch()));
    }
    QString recorded() const { return lab_.filePath(QStringLiteral("spreadsheet.args")); }

    // The picture of a step, when asked for.
    void shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORVALENTA_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QTest::qWait(200);
        // the screen where the window, its dialog and the unit's panel are,
        // as the operator sees them
        QRect area = frame_->frameGeometry() | frame_->simulatorPanel()->frameGeometry();
        if (QWidget* modal = QApplication::activeModalWidget())
            area |= modal->frameGeometry();
        QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(
            0, area.x(), area.y(), area.width(), area.height());
        if (picture.isNull() || picture.width() < 10) {
            QWidget* window = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                : static_cast<QWidget*>(frame_);
            picture = window->grab();
        }
        picture.save(QDir(folder).filePath(
            QStringLiteral("%1-%2.png").arg(++step_, 2, 10, QLatin1Char('0')).arg(name)));
    }

    // The program started as from the desktop, with these arguments, on the
    // simulated unit, its time sped up from the unit's panel.
    void start(const QStringList& arguments = {})
    {
        prompts_ = ScriptedPrompts {};
        program_ = std::make_unique<Program>(QApplication::applicationDirPath(),
            QStringList { QStringLiteral("quorvalenta"), QStringLiteral("--unit=simulator") }
                + arguments,
            &prompts_);
        frame_ = &program_->showFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame_));
        QVERIFY(frame_->simulatorPanel());
        typeNumber(*frame_, QStringLiteral("timeScale"), 25);
    }

    // File / Exit; nothing is left to ask about.
    void closeProgram()
    {
        QVERIFY(choose(*frame_, QStringLiteral("File"), QStringLiteral("Exit")));
        QTRY_VERIFY(!frame_->isVisible());
        program_->end();
        program_.reset();
        frame_ = nullptr;
    }

    void calibrate()
    {
        setPushing(*frame_, false);
        typeNumber(*frame_, QStringLiteral("beltSpeed"), 0);
        whenModal([this](QWidget* window) {
            auto* d = qobject_cast<CCalibDlg*>(window);
            QVERIFY(d);
            QVERIFY(click(d->control(CCalibDlg::kOffsetGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kOffsetStatusId)), QStringLiteral("Done"));
            typeNumber(*frame_, QStringLiteral("load"), 50);
            typeInto(d->control(CCalibDlg::kWeightId), QStringLiteral("50"));
            QVERIFY(click(d->control(CCalibDlg::kForceGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kForceStatusId)), QStringLiteral("Done"));
            typeNumber(*frame_, QStringLiteral("load"), 0);
            typeNumber(*frame_, QStringLiteral("beltSpeed"), 20);
            QVERIFY(click(d->control(CCalibDlg::kSpeedGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kSpeedStatusId)), QStringLiteral("Done"));
            QVERIFY(!d->found(qv::procedures::CalibrationStep::Speed)->text().isEmpty());
            shot(QStringLiteral("calibration"));
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        });
        QVERIFY(choose(*frame_, QStringLiteral("Calibration"), QStringLiteral("Calibration")));
    }

    // The belt slowed to 18 km/h while 20 stays typed: the speed step finds
    // a wrong factor, and Cancel keeps the lab's calibration.
    void cancelAWrongSpeedStep()
    {
        typeNumber(*frame_, QStringLiteral("beltSpeed"), 18);
        whenModal([this](QWidget* window) {
            auto* d = qobject_cast<CCalibDlg*>(window);
            QVERIFY(d);
            QCOMPARE(text(d->control(CCalibDlg::kSpeedId)), QStringLiteral("20"));
            QVERIFY(click(d->control(CCalibDlg::kSpeedGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kSpeedStatusId)), QStringLiteral("Done"));
            shot(QStringLiteral("wrong-speed-step"));
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                Qt::LeftButton);
        });
        QVERIFY(choose(*frame_, QStringLiteral("Calibration"), QStringLiteral("Calibration")));
    }

    // The live check follows the load put on the plate while it is open.
    void checkTheLoad()
    {
        setPushing(*frame_, false);
        whenModal([this](QWidget* window) {
            auto* d = qobject_cast<CCheckDlg*>(window);
            QVERIFY(d);
            typeNumber(*frame_, QStringLiteral("load"), 50);
            const auto kp = [d] {
                return QLocale().toDouble(d->field(CCheckDlg::kForceId)->text().trimmed());
            };
            QTRY_VERIFY2(std::fabs(kp() - 50.0) <= 0.5, qPrintable(QString::number(kp())));
            shot(QStringLiteral("check"));
            typeNumber(*frame_, QStringLiteral("load"), 0);
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        });
        QVERIFY(press(*frame_, QStringLiteral("Exercise"), QStringLiteral("Check")));
    }

    void createSubject()
    {
        whenModal([this](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Subject Dialog"));
            typeFields(d, kSubjectFields);
            QTest::mouseClick(button(d, QStringLiteral("Add club")), Qt::LeftButton);
            pick(d->findChild<QComboBox*>(), kSubjectFields[5]);
            for (auto* sex : d->findChildren<QRadioButton*>())
                if (sex->text() == QStringLiteral("female"))
                    QTest::mouseClick(sex, Qt::LeftButton, {}, QPoint(4, sex->height() / 2));
            shot(QStringLiteral("subject"));
            QTest::mouseClick(button(d, QStringLiteral("OK")), Qt::LeftButton);
        });
        QVERIFY(press(*frame_, QStringLiteral("Subject"), QStringLiteral("Subject Info")));
    }

    // Perform with `time` s and a start force of 50 N.
    void prepareForceTest(const QString& time)
    {
        setPushing(*frame_, true);
        typeNumber(*frame_, QStringLiteral("beltSpeed"), 18);
        whenModal([time](QWidget* window) {
            auto* d = qobject_cast<CPerformDlg*>(window);
            QVERIFY(d);
            typeInto(d->field(CPerformDlg::kTimeId), time);
            typeInto(d->field(CPerformDlg::kStartForceId), QStringLiteral("50"));
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        });
        QVERIFY(press(*frame_, QStringLiteral("Exercise"), QStringLiteral("Perform")));
        QCOMPARE(shownButtons(*frame_), kWaiting);
    }

    void recordAttempt()
    {
        clickBar(*frame_, cmd::Start);
        QTRY_COMPARE_WITH_TIMEOUT(shownButtons(*frame_), kAfterAttempt, 20000);
    }

    // The digital report at intervals of `interval` ms; Copy All's text.
    QString digitalCopyAll(int interval)
    {
        [&] {
            QVERIFY(press(*frame_, QStringLiteral("Report"), QStringLiteral("Digital")));
            QCOMPARE(frame_->dialogBar()->templateId(), bar::Digital);
            pick(qobject_cast<QComboBox*>(frame_->dialogBar()->control(cmd::IntervalSelector)),
                QStringLiteral("Time (ms) %1").arg(interval));
        }();
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(barButton(*frame_, cmd::CopyAll), Qt::LeftButton);
        return clipboardText();
    }

    // Export PDF... of the shown report into `name`; the file's text.
    QString exportPdf(const QString& name)
    {
        const QString path = lab_.filePath(name);
        prompts_.fileNames.push_back(path);
        [&] {
            QVERIFY(choose(*frame_, QStringLiteral("File"), QStringLiteral("Export PDF...")));
        }();
        return pdfText(path);
    }

    // Open (or Open Power) with "Load subject data" for the subject, then
    // the file `name` in the folder the dialog offers.
    void openSubjectFile(const QString& command, const QString& name)
    {
        whenModal([](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Load Dialog"));
            pick(d->findChild<QComboBox*>(), QStringLiteral("Horvat Jana 1998"));
            QTest::mouseClick(button(d, QStringLiteral("Load subject data")), Qt::LeftButton);
        });
        prompts_.fileNames.push_back(subjectDay() + QLatin1Char('/') + name);
        QVERIFY(choose(*frame_, QStringLiteral("File"), command));
        QCOMPARE(prompts_.proposedNames.last(),
            registerRoot() + QLatin1Char('/') + kSubjectFolder + QStringLiteral("/QUORVALENTA"));
        QCOMPARE(frame_->view()->displayMode(), DisplayMode::CurveGraph);
    }

    QList<QStringList> shownRows() const
    {
        QList<QStringList> rows;
        for (const auto& row : frame_->view()->forceList()->rows()) {
            QStringList cells;
            for (const auto& cell : row)
                cells << QString::fromLocal8Bit(cell.data(), qsizetype(cell.size()));
            rows << cells;
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(lab_.isValid());
        // the program's folder, fresh as unpacked
        QVERIFY(QDir().mkpath(programDir()));
        // the program's settings stay out of the user's
        sandboxSettings(lab_.filePath(QStringLiteral("settings")));
        // The spreadsheet program is a stand-in that notes the file it was given.
        QFile standIn(lab_.filePath(QStringLiteral("spreadsheet")));
        QVERIFY(standIn.open(QIODevice::WriteOnly));
        standIn.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.args.part\" && mv \"$0.args.part\" "
                      "\"$0.args\"\n");
        standIn.close();
        standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings().setValue(QString::fromLatin1(kSpreadsheetProgramKey), standIn.fileName());
    }

    void cleanupTestCase()
    {
        if (program_)
            closeProgram();
    }

    void aLabsDay()
    {
        // 1. First start: no calibration yet, the register made empty.
        start({ QStringLiteral("day.qvd") });
        QCOMPARE(prompts_.messages, QStringList { kNoCalibration });
        QVERIFY(QFile::exists(registerRoot() + QStringLiteral("/kluby.xml")));
        QCOMPARE(QDir(registerRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        shot(QStringLiteral("first-start"));

        // 2. Calibration against the unit: its hidden constants found.
        calibrate();
        qv::core::Settings stored;
        ScriptedPrompts quiet;
        QVERIFY(qv::core::ReadCalibrationFile(
            (programDir() + QStringLiteral("/quorvalenta.cfg")).toStdString(), stored, quiet));
        const qv::link::TrueCalibration truth;
        const qv::core::CalibrationSet& found = stored.currentCalibration;
        const QString misses = calibrationMisses(found, truth);
        QVERIFY2(misses.isEmpty(), qPrintable(misses));
        QFile calibrationFile(programDir() + QStringLiteral("/quorvalenta.cfg"));
        QVERIFY(calibrationFile.open(QIODevice::ReadOnly));
        const QByteArray calibrated = calibrationFile.readAll();
        calibrationFile.close();
        cancelAWrongSpeedStep();
        QVERIFY(calibrationFile.open(QIODevice::ReadOnly));
        QCOMPARE(calibrationFile.readAll(), calibrated);
        calibrationFile.close();
        checkTheLoad();

        // 3. A club and a subject made in the register's subject dialog.
        createSubject();
        QVERIFY(QFile::exists(
            registerRoot() + QLatin1Char('/') + kSubjectFolder + QStringLiteral("/subject.xml")));
        QFile clubs(registerRoot() + QStringLiteral("/kluby.xml"));
        QVERIFY(clubs.open(QIODevice::ReadOnly));
        QVERIFY(clubs.readAll().contains("HK Orol"));

        // 4. Three attempts kept of four, one IGNOREd; EXIT saves under the
        // proposed name in the subject's dated folder.
        prepareForceTest(QStringLiteral("5"));
        recordAttempt();
        recordAttempt();
        clickBar(*frame_, cmd::Ignore);
        QCOMPARE(shownButtons(*frame_), kWaiting);
        recordAttempt();
        recordAttempt();
        QCOMPARE(statusText(*frame_), QStringLiteral("Attempt 3: 5.0 s"));
        QCOMPARE(frame_->windowTitle(), QStringLiteral("Pendarik - Quorvalenta"));
        shot(QStringLiteral("force-test"));
        const QString forceFile = subjectDay() + QStringLiteral("/day.qvd");
        prompts_.fileNames.push_back({}); // Save as proposed
        clickBar(*frame_, cmd::ExitTest);
        QCOMPARE(prompts_.proposedNames.last(), forceFile);
        QVERIFY(QFile::exists(forceFile));
        QCOMPARE(statusText(*frame_), QStringLiteral("Saved day.qvd"));
        QCOMPARE(frame_->windowTitle(), QStringLiteral("day.qvd - Horvat Jana - Quorvalenta"));
        QCOMPARE(readMeasurement(forceFile)->record.attemptCount.load(), 3);
        QCOMPARE(frame_->view()->displayMode(), DisplayMode::CurveGraph);
        // the cursors placed with the mouse
        QTest::mouseClick(frame_->view(), Qt::LeftButton, {}, QPoint(200, 250));
        QTest::mouseClick(frame_->view(), Qt::RightButton, {}, QPoint(500, 250));
        QVERIFY(frame_->view()->cursorLeft() > 0);
        QVERIFY(frame_->view()->cursorRight() < 5000);
        const int32_t testTime = readMeasurement(forceFile)->record.testDateTime;
        QVERIFY(stripNames(*frame_, kSubject.toStdString(), testTime));
        QVERIFY(!stripNames(*frame_, {}, testTime));
        shot(QStringLiteral("curve-graph"));

        // 5. The reports: the digital one at 1000 ms as the companion prints
        // it, the summary and the diagnose graph, each on paper.
        const QString forceDigital = digitalCopyAll(1000);
        QCOMPARE(forceDigital,
            run(QStringLiteral(QV_CLI_PATH),
                { QStringLiteral("digital"), forceFile, QStringLiteral("--interval"),
                    QStringLiteral("1000") }));
        QCOMPARE(forceDigital.count(QStringLiteral("\r\n")), 2 + 5);
        QCOMPARE(statusText(*frame_), QStringLiteral("Copied 5 rows"));
        shot(QStringLiteral("digital"));
        QVERIFY(exportPdf(QStringLiteral("digital.pdf")).contains(kSubject));
        QCOMPARE(statusText(*frame_), QStringLiteral("Exported digital.pdf"));

        // 6. Export xml, opened by the spreadsheet program.
        QTest::mouseClick(barButton(*frame_, cmd::ExportXml), Qt::LeftButton);
        QCOMPARE(statusText(*frame_), QStringLiteral("Exported 5 rows to noname.xml"));
        const QString exported = programDir() + QStringLiteral("/DATA/noname.xml");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorded()), 10000);
        QFile args(recorded());
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(args.readAll()), exported);
        QFile document(exported);
        QVERIFY(document.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(document.readAll()).contains(kSubject));

        QVERIFY(press(*frame_, QStringLiteral("Report"), QStringLiteral("Summary")));
        const QList<QStringList> forceSummary = shownRows();
        QCOMPARE(forceSummary.size(), 3);
        shot(QStringLiteral("summary"));
        QVERIFY(exportPdf(QStringLiteral("summary.pdf")).contains(kSubject));
        QVERIFY(press(*frame_, QStringLiteral("Report"), QStringLiteral("Diagnose graph")));
        QCOMPARE(frame_->view()->displayMode(), DisplayMode::DiagnoseGraph);
        shot(QStringLiteral("diagnose"));
        QVERIFY(exportPdf(QStringLiteral("diagnose.pdf")).contains(kSubject));

        // 7. The power test: the subject steps on the plate once the power
        // dialog is open, is weighed standing still, then pushes; saved as .cv2.
        whenModal([this](QWidget* window) {
            auto* d = qobject_cast<CWeightDlg*>(window);
            QVERIFY(d);
            setPushing(*frame_, false);
            typeNumber(*frame_, QStringLiteral("load"), 62);
            typeInto(d->control(CWeightDlg::kTimeId), QStringLiteral("3"));
            QVERIFY(click(d->control(CWeightDlg::kGoId)));
            QTRY_COMPARE(text(d->control(CWeightDlg::kStatusId)), QStringLiteral("Done"));
            const QString weighed = d->found()->text();
            QVERIFY2(weighed.endsWith(QStringLiteral(" kg"))
                    && near(QLocale::c().toDouble(weighed.chopped(3).replace(',', '.')), 62, 0.01),
                qPrintable(weighed));
            shot(QStringLiteral("weighing"));
            QTest::mouseClick(okOf(d), Qt::LeftButton);
        });
        QVERIFY(choose(*frame_, QStringLiteral("Exercise"), QStringLiteral("Power perform")));
        setPushing(*frame_, true);
        QTRY_COMPARE_WITH_TIMEOUT(shownButtons(*frame_), kAfterAttempt, 20000);
        shot(QStringLiteral("power-test"));
        const QString powerFile = subjectDay() + QStringLiteral("/day.cv2");
        prompts_.fileNames.push_back(powerFile);
        clickBar(*frame_, cmd::ExitTest);
        QCOMPARE(prompts_.fileFilters.last(), QStringLiteral("Corvane Files (*.cv2)"));
        QVERIFY(QFile::exists(powerFile));
        const QString powerDigital = digitalCopyAll(1000);
        QVERIFY(powerDigital.startsWith(QStringLiteral("Time interval  Force  Speed  Power  ")));
        QCOMPARE(powerDigital.count(QStringLiteral("\r\n")), 2 + 3);

        // 8. Closed, started again; both files reopened with their subject.
        // The constants written at the end are those accepted.
        closeProgram();
        qv::core::Settings atEnd;
        QVERIFY(qv::core::ReadCalibrationFile(
            (programDir() + QStringLiteral("/quorvalenta.cfg")).toStdString(), atEnd, quiet));
        QVERIFY2(calibrationMisses(atEnd.currentCalibration, truth).isEmpty(),
            qPrintable(calibrationMisses(atEnd.currentCalibration, truth)));
        // a fresh installation's axes fit a treadmill: belt speeds to 30 km/h
        using qv::core::Force, qv::core::Speed, qv::core::Power;
        const qv::core::GraphSettings& axes = atEnd.graphSettings;
        QCOMPARE(axes.axisMax[Speed], 30);
        QCOMPARE(axes.axisMax[Force], 2000);
        QCOMPARE(axes.axisMax[Power], 5000);
        start();
        QCOMPARE(prompts_.messages, QStringList());
        openSubjectFile(QStringLiteral("Open Force"), QStringLiteral("day.qvd"));
        QVERIFY(stripNames(*frame_, kSubject.toStdString(), testTime));
        QCOMPARE(digitalCopyAll(1000), forceDigital);
        QVERIFY(press(*frame_, QStringLiteral("Report"), QStringLiteral("Summary")));
        QCOMPARE(shownRows(), forceSummary);
        openSubjectFile(QStringLiteral("Open Power"), QStringLiteral("day.cv2"));
        QCOMPARE(digitalCopyAll(1000), powerDigital);
        shot(QStringLiteral("reopened"));
        for (const QString& file : { forceFile, powerFile })
            QCOMPARE(QString::fromStdString(readMeasurement(file)->subjectDetails.name), kSubject);
        QCOMPARE(prompts_.messages, QStringList());
        closeProgram();
    }

    // The next morning the subject is named on the command line: the
    // program's subject from the start, so a test saved without the subject
    // dialog carries the name in the file, the window, the page and the export.
    void nextMorningTheCommandLineSubjectNamesWhatIsSaved()
    {
        start({ kSubjectFolder, QStringLiteral("next.qvd") });
        prepareForceTest(QStringLiteral("1"));
        recordAttempt();
        const QString file = subjectDay() + QStringLiteral("/next.qvd");
        prompts_.fileNames.push_back({});
        // a subject dialog here would be a fault: it is closed and noted
        bool askedForSubject = false;
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&askedForSubject] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                askedForSubject = true;
                modal->close();
            }
        });
        guard.start(2000);
        clickBar(*frame_, cmd::ExitTest);
        QVERIFY(!askedForSubject);
        QVERIFY(QFile::exists(file));
        QCOMPARE(QString::fromStdString(readMeasurement(file)->subjectDetails.name), kSubject);
        QVERIFY(stripNames(
            *frame_, kSubject.toStdString(), readMeasurement(file)->record.testDateTime));
        QVERIFY(exportPdf(QStringLiteral("next-curve.pdf")).contains(kSubject));
        QVERIFY(press(*frame_, QStringLiteral("Report"), QStringLiteral("Digital")));
        QFile::remove(recorded());
        QTest::mouseClick(barButton(*frame_, cmd::ExportXml), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorded()), 10000);
        QFile document(programDir() + QStringLiteral("/DATA/noname.xml"));
        QVERIFY(document.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(document.readAll()).contains(kSubject));
        closeProgram();
    }
};

QTEST_MAIN(LabDayTest)
#include "LabDayTest.moc"
