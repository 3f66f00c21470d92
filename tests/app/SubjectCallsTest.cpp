// The register calls of the Save, Open and Subject Info flows and their
// order, with a scripted register; and the flows with the register off.
#include "FrameFixture.h"

#include "support/ScriptedSubjectRegister.h"
#include "support/SettingsSandbox.h"

#include "app/Startup.h"
#include "app/SubjectDlg.h"

#include "core/CommandLine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace qv::app;

// Each slot hands a ScriptedSubjectRegister to the frame through withRegister, drives one command,
// then compares subjects.calls with an expected list. QCOMPARE on a QStringList checks order as
// well as entries, so an extra, missing or reordered register call fails the row.
class SubjectCallsTest : public QObject {
    Q_OBJECT

private slots:
    // With a valid subject, Save goes straight to KadrixDataNameA. Without one it opens the
    // register dialog: only a confirmed dialog is followed by KadrixNaplnSDA and KadrixDataNameA,
    // while a cancelled one ends the flow after KadrixectDialog.
    void save_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("valid subject")
            << true << false << QStringList { "KadrixPlatny", "KadrixDataNameA" };
        QTest::newRow("confirmed") << false << true
                                   << QStringList { "KadrixPlatny", "KadrixectDialog",
                                          "KadrixNaplnSDA", "KadrixDataNameA" };
        QTest::newRow("cancelled")
            << false << false << QStringList { "KadrixPlatny", "KadrixectDialog" };
    }

    void save()
    {
        QFETCH(bool, valid);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, calls);
        ScriptedSubjectRegister subjects;
        subjects.valid = valid;
        // One scripted answer for the one dialog call; the "valid subject" row leaves it unused
        // because no dialog is expected there.
        subjects.dialogAnswers = { confirmed };
        FrameFixture f(withRegister(subjects));
        QVERIFY(!f.frame->saveMeasurement()); // the file dialog is cancelled
        QCOMPARE(subjects.calls, calls);
    }

    // The two rows with result 11 differ only in where the file lies. "inside" matches the folder
    // that open assigns to the register, so the subject's own file needs no KadrixPodlaDatA, while
    // f.qvd at the fixture root makes the register select by the file's path.
    void open_data()
    {
        QTest::addColumn<int>("loadResult");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("calls");
        const QString inside = QStringLiteral("S_s_1/QUORVALENTA/f.qvd");
        QTest::newRow("cancelled") << 0 << inside << true << QStringList { "NLoadDialog" };
        QTest::newRow("subject's own file")
            << 11 << inside << true
            << QStringList { "NLoadDialog", "KadrixDirA", "KadrixPlatny", "KadrixNaplnSDA" };
        QTest::newRow("another folder")
            << 11 << QStringLiteral("f.qvd") << true
            << QStringList { "NLoadDialog", "KadrixDirA", "KadrixPodlaDatA", "KadrixPlatny",
                   "KadrixNaplnSDA" };
        // old data pick their subject by their folder, never the current one
        QTest::newRow("old data, no subject")
            << 12 << inside << false
            << QStringList { "NLoadDialog", "KadrixPodlaDatA", "KadrixPlatny", "KadrixKonvertSDA" };
        // Result 1 skips KadrixDirA and goes straight to selecting by the file's path.
        QTest::newRow("Enter") << 1 << QStringLiteral("f.qvd") << true
                               << QStringList { "NLoadDialog", "KadrixPodlaDatA", "KadrixPlatny",
                                      "KadrixNaplnSDA" };
    }

    void open()
    {
        QFETCH(int, loadResult);
        QFETCH(QString, file);
        QFETCH(bool, valid);
        QFETCH(QStringList, calls);
        ScriptedSubjectRegister subjects;
        subjects.valid = valid;
        // Each row scripts one load result, matching the single NLoadDialog call that every row
        // expects.
        subjects.loadResults = { loadResult };
        FrameFixture f(withRegister(subjects));
        // Set after the fixture exists because it depends on f.dir; it is the folder the "inside"
        // rows write into.
        subjects.folder
            = QString(f.dir.path() + QStringLiteral("/S_s_1/QUORVALENTA")).toStdString();
        subjects.subject.name = "From Register";
        // Creates the subject folder that the register reports and that the "inside" rows write
        // into.
        QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("S_s_1/QUORVALENTA")));
        const QString path = f.writeMeasurement(file, 1, 100);
        // The scripted file dialog returns the written file, so Open goes on to load it.
        f.prompts.fileNames = { path };
        QVERIFY(f.frame->runCommand(cmd::Open));
        QCOMPARE(subjects.calls, calls);
        // For result 11, the file dialog is first offered the register's subject folder.
        if (loadResult == 11)
            QCOMPARE(f.prompts.proposedNames.value(0), QString::fromStdString(subjects.folder));
        // Whenever the register is asked to select by path, it receives the exact opened file.
        if (subjects.calls.contains(QStringLiteral("KadrixPodlaDatA")))
            QCOMPARE(QString::fromStdString(subjects.selectedPath), path);
        // Taking over old data passes the file's own subject, not the scripted register subject
        // "From Register".
        if (subjects.calls.contains(QStringLiteral("KadrixKonvertSDA")))
            QCOMPARE(subjects.takenOver.name, std::string("Family Given"));
        // Filling from the register overwrites the workspace subject with the scripted one.
        if (subjects.calls.contains(QStringLiteral("KadrixNaplnSDA")))
            QCOMPARE(f.ws->subjectDetails.name, std::string("From Register"));
    }

    // The first answer, false, ends SubjectInfo after the dialog and leaves the details alone. The
    // second, true, adds KadrixNaplnSDA, which copies "Chosen" into the workspace. runCommand
    // reports true in both cases.
    void subjectInfo()
    {
        ScriptedSubjectRegister subjects;
        subjects.dialogAnswers = { false, true };
        subjects.subject.name = "Chosen";
        FrameFixture f(withRegister(subjects));
        QVERIFY(f.frame->runCommand(cmd::SubjectInfo));
        QCOMPARE(subjects.calls, QStringList { "KadrixectDialog" });
        QVERIFY(f.frame->runCommand(cmd::SubjectInfo));
        QCOMPARE(subjects.calls,
            (QStringList { "KadrixectDialog", "KadrixectDialog", "KadrixNaplnSDA" }));
        QCOMPARE(f.ws->subjectDetails.name, std::string("Chosen"));
    }

    // Every row starts with KadrixInicA. Only a first part naming a folder leads to selecting it
    // by path, and only a valid subject is then filled. A blank first part, as in " test1.qvd",
    // gives the same calls as no subject at all.
    void start_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("subject and file")
            << "Family_Given_1990 test1.qvd" << true
            << QStringList { "KadrixInicA", "KadrixPodlaDatA", "KadrixPlatny", "KadrixNaplnSDA" };
        QTest::newRow("no such subject")
            << "Nobody_1990 test1.qvd" << false
            << QStringList { "KadrixInicA", "KadrixPodlaDatA", "KadrixPlatny" };
        QTest::newRow("file only") << "test1.qvd" << true << QStringList { "KadrixInicA" };
        QTest::newRow("blank first") << " test1.qvd" << true << QStringList { "KadrixInicA" };
    }

    void start()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, valid);
        QFETCH(QStringList, calls);
        ScriptedSubjectRegister subjects;
        subjects.valid = valid;
        subjects.subject.name = "Family Given";
        StartupContext startup;
        startup.paths.registerRoot = "/lab/DATA";
        startup.commandLine = qv::core::splitCommandLine(commandLine.toStdString());
        auto ws = std::make_unique<qv::core::Workspace>();
        const std::string note = startSubjectRegister(subjects, startup, ws->subjectDetails);
        QCOMPARE(subjects.calls, calls);
        // In every row the file name ends up as the initial file name, whichever part came first.
        QCOMPARE(startup.commandLine.initialFileName, std::string("test1.qvd"));
        // Rows that go past KadrixInicA select the root joined with the first part, e.g.
        // "/lab/DATA/" + "Family_Given_1990".
        if (calls.size() > 1)
            QCOMPARE(subjects.selectedPath, "/lab/DATA/" + startup.commandLine.firstPart);
        // Four calls means KadrixNaplnSDA ran, the one row where the workspace gets the register's
        // name.
        const bool found = calls.size() == 4;
        QCOMPARE(ws->subjectDetails.name, std::string(found ? "Family Given" : ""));
        // a folder the register does not hold is told, not left to Save
        QCOMPARE(QString::fromStdString(note),
            calls.size() == 3 ? QStringLiteral("No subject folder 'Nobody_1990' in the register")
                              : QString());
        // A frame built on the same workspace afterwards shows the filled name in its subject
        // pane, or "No subject" when none was found.
        CMainFrame frame(*ws);
        QCOMPARE(subjectPane(frame), found ? QStringLiteral("Family Given") : "No subject");
    }

    // The pane tracks the workspace subject: empty at start, the register's choice after
    // SubjectInfo, and the file's own subject after opening old data.
    void theSubjectPaneFollowsTheSubject()
    {
        ScriptedSubjectRegister subjects;
        subjects.dialogAnswers = { true };
        subjects.subject.name = "Chosen";
        FrameFixture f(withRegister(subjects));
        QCOMPARE(subjectPane(*f.frame), QStringLiteral("No subject"));
        QVERIFY(f.frame->runCommand(cmd::SubjectInfo));
        QCOMPARE(subjectPane(*f.frame), QStringLiteral("Chosen"));

        // With no valid register subject, opening the old file keeps the subject stored in it.
        subjects.valid = false;
        subjects.loadResults = { 12 }; // old data: the file's own subject
        f.open(f.writeMeasurement(QStringLiteral("old.qvd"), 1, 100));
        QCOMPARE(subjectPane(*f.frame), QStringLiteral("Family Given"));
    }

    // The proposal counts up from the highest test number already in the day's folder, which the
    // register reports as its data folder.
    void saveProposesTheDaysNextTest()
    {
        ScriptedSubjectRegister subjects;
        subjects.valid = true;
        FrameFixture f(withRegister(subjects));
        const QString day = f.dir.filePath(QStringLiteral("2011_03_13"));
        QVERIFY(QDir().mkpath(day));
        subjects.dataFolderPath = day.toStdString();
        // Only the proposed name matters here; the save itself is expected to fail.
        QVERIFY(!f.frame->saveMeasurement());
        QCOMPARE(f.prompts.proposedNames.last(), day + QStringLiteral("/test1.qvd"));
        // Expected test8: test1, Test3.QVD and test7.cv2 count regardless of letter case or
        // extension, while test12x and the bare test carry no number. The highest is therefore 7,
        // and 7 + 1 = 8.
        for (const char* name :
            { "test1.qvd", "Test3.QVD", "test7.cv2", "test12x.qvd", "test.qvd" }) {
            QFile file(QDir(day).filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(!f.frame->saveMeasurement());
        QCOMPARE(f.prompts.proposedNames.last(), day + QStringLiteral("/test8.qvd"));
    }

    // The setting reads as on when nothing is stored; storing false under "useSubjectRegister"
    // turns it off.
    void theRegisterIsOnUnlessTheLabSwitchesItOff()
    {
        const SettingsSandbox settings;
        QVERIFY(useSubjectRegister());
        QSettings().setValue(QStringLiteral("useSubjectRegister"), false);
        QVERIFY(!useSubjectRegister());
    }

    // A fixture with no register falls back to the program's own CSubjectDlg for SubjectInfo, and
    // Save and Open skip the register's folders and load dialog.
    void withoutTheRegisterTheProgramAsksItself()
    {
        FrameFixture f;
        // Queued before runCommand, which blocks in the modal dialog. The zero-delay timer fires
        // from the dialog's own event loop, finds the dialog as the active modal widget, fills the
        // name and accepts.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<CSubjectDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Subject dialog"));
            dialog->field(CSubjectDlg::kNameId)->setText(QStringLiteral("Own Dialog"));
            dialog->accept();
        });
        QVERIFY(f.frame->runCommand(cmd::SubjectInfo));
        QCOMPARE(f.ws->subjectDetails.name, std::string("Own Dialog"));

        // Save and Open use the data directory, with no load dialog.
        const QString path = f.writeMeasurement(QStringLiteral("m.qvd"), 1, 100);
        // Marks the record as unsaved, so Save has data to store.
        f.ws->record.dataSaved = 0;
        f.prompts.fileNames = { path };
        QVERIFY(f.frame->saveMeasurement());
        // Without a register, the proposal is test1.qvd in the fixture's data directory.
        QCOMPARE(f.prompts.proposedNames.last(), f.dir.path() + QStringLiteral("/test1.qvd"));
        f.open(path);
        QCOMPARE(f.prompts.proposedNames.last(), f.dir.path());
        QCOMPARE(f.ws->subjectDetails.name, std::string("Own Dialog"));
        // Neither flow prompted a message, so no outside-folder warning is raised without a
        // register.
        QCOMPARE(f.prompts.messages, QStringList());
    }

    // A weighing after a power test stays for the same skater's next tests,
    // but never goes with another subject's.
    void theBodyWeightBelongsToItsSubject_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<float>("bodyWeight");
        // A change to another subject clears the weight to 0; keeping the same subject or
        // cancelling keeps 72 kg.
        QTest::newRow("register, another subject") << "another" << 0.0f;
        QTest::newRow("register, the same subject") << "same" << 72.0f;
        QTest::newRow("register, cancelled") << "cancel" << 72.0f;
        QTest::newRow("own dialog, another name") << "own dialog" << 0.0f;
        // Opening a file, or restoring a recovered one, takes the file's 61.5 kg.
        QTest::newRow("open a file") << "open" << 61.5f;
        // Choosing to load subject data clears the weight even when the file dialog is then
        // cancelled.
        QTest::newRow("subject data chosen, no file opened") << "load subject" << 0.0f;
        QTest::newRow("a recovered measurement") << "recovery" << 61.5f;
    }

    void theBodyWeightBelongsToItsSubject()
    {
        QFETCH(QString, change);
        QFETCH(float, bodyWeight);
        ScriptedSubjectRegister subjects;
        subjects.valid = true;
        // Fields in order are name, sex, age, height, weight, then three comments, so the
        // register's subject weighs 72 kg like the record below.
        subjects.subject = { "Weighed Skater", 1, 20, 180, 72, "", "", "" };
        // Only the "cancel" row refuses the dialog.
        subjects.dialogAnswers = { change != QLatin1String("cancel") };
        // The "load subject" row scripts result 11, as in the Open rows for the subject's own
        // file; all other rows script 12, the old-data result.
        subjects.loadResults = { change == QLatin1String("load subject") ? 11 : 12 };
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        // The "own dialog" row runs without a register, so SubjectInfo opens CSubjectDlg.
        FrameContext context
            = change == QLatin1String("own dialog") ? FrameContext {} : withRegister(subjects);
        context.recoveryPath = recovery.toStdString();
        // Copied before the fixture is built, so the file is in place when offerRecovery runs.
        if (change == QLatin1String("recovery"))
            QVERIFY(QFile::copy(otherSubjectsFile(user.path()), recovery));
        FrameFixture f(context);
        // The workspace starts with the same subject and weight that the register holds.
        f.ws->subjectDetails = subjects.subject;
        f.ws->record.bodyWeight = 72.0f;
        // Renaming the register's subject makes the confirmed dialog fill in a different subject.
        if (change == QLatin1String("another"))
            subjects.subject.name = "Next Skater";
        if (change == QLatin1String("own dialog")) {
            QTimer::singleShot(0, [] {
                auto* dialog = qobject_cast<CSubjectDlg*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->field(CSubjectDlg::kNameId)->setText(QStringLiteral("Next Skater"));
                dialog->accept();
            });
        }
        if (change == QLatin1String("open"))
            f.open(otherSubjectsFile(f.dir.path()));
        else if (change == QLatin1String("load subject"))
            QVERIFY(f.frame->runCommand(cmd::Open)); // the file dialog is cancelled
        else if (change == QLatin1String("recovery")) {
            f.prompts.answers = { true };
            f.frame->offerRecovery();
        } else
            QVERIFY(f.frame->runCommand(cmd::SubjectInfo));
        QCOMPARE(f.ws->record.bodyWeight, bodyWeight);
    }

    // Opening a file with no attempts after one with two must leave no curves behind: the display
    // switches from CurveGraph to None.
    void aFileWithFewerAttemptsShowsNoneOfTheOldOnes()
    {
        FrameFixture f;
        f.open(f.writeMeasurement(QStringLiteral("two.qvd"), 2, 1000));
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        f.open(f.writeMeasurement(QStringLiteral("none.qvd"), 0, 0));
        QCOMPARE(f.ws->record.attemptCount, 0);
        QCOMPARE(f.view().displayMode(), DisplayMode::None);
    }

private:
    // A power test of another skater, weighed at 61.5 kg.
    static QString otherSubjectsFile(const QString& folder)
    {
        SyntheticMeasurement other;
        other.attempts.push_back({ 100, {}, {} });
        // The 61.5 kg that the body-weight rows expect after opening or recovering this file.
        other.bodyWeight = 61.5f;
        other.subject.name = "Other Skater";
        const QString path = folder + QStringLiteral("/other.cv2");
        other.write(path.toStdString());
        return path;
    }

    static QString subjectPane(CMainFrame& frame)
    {
        // Looks the label up by object name; a missing pane yields an empty string, which fails
        // the comparison instead of crashing.
        auto* pane = frame.findChild<QLabel*>(QStringLiteral("subjectPane"));
        return pane ? pane->text() : QString();
    }

    static FrameContext withRegister(SubjectRegister& subjects)
    {
        FrameContext context;
        // Stores a pointer only, so the register must outlive the fixture. Each test declares the
        // register before the fixture, so it is destroyed after it.
        context.subjectRegister = &subjects;
        return context;
    }
};

QTEST_MAIN(SubjectCallsTest)
#include "SubjectCallsTest.moc"
