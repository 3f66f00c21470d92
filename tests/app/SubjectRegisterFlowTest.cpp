// The subject register in the program's flows, against libkadrix.so over a
// temporary register: its windows are driven as the operator drives them.
#include "FrameFixture.h"
#include "OperatorHands.h"
#include "SimulatedFrame.h"

#include "app/KadrixSubjectRegister.h"
#include "app/RecoveryKeeper.h"
#include "app/Startup.h"

#include "core/CommandLine.h"
#include "results/RecoveryFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace qv::app;
using namespace qv::app::hands;

namespace {

// The warning Save raises when the chosen file lies outside the current subject's folder.
const QString kOutside
    = QStringLiteral("You are about to store data outside of predefined directory.");
// A fixed test time; dateFolder turns it into the day folder that measurements are filed under.
constexpr int32_t kTestTime = 1300000000;

} // namespace

// Runs the real KadrixSubjectRegister on a temporary root of subject folders, answering its
// dialogs through whenModal as they open. root and kadrixRegister live as long as the test object,
// so before each slot init re-adds the subjects, re-initialises the register and rebuilds the
// fixture.
class SubjectRegisterFlowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(root.isValid());
        // Two folders for the same person and year, told apart only by folder name and comment, so
        // a test can tell which one was chosen.
        addSubject(QStringLiteral("Novak_Jan_1965"), "Jan", "Novak", 1965, "quick");
        addSubject(QStringLiteral("Novak_Jan_1965_old"), "Jan", "Novak", 1965, "");
        // encodeName gives the root path in the file system's encoding.
        kadrixRegister.initialise(QFile::encodeName(root.path()).toStdString(), "QUORVALENTA");
        // Every slot starts with no current subject.
        forgetSubject();
        // Built last because its context points at the initialised register.
        f = std::make_unique<FrameFixture>(context());
    }

    // Drops the frame before the next init rebuilds it.
    void cleanup() { f.reset(); }

    // With no subject, Save opens the register's "Subject Dialog". The typed values become the
    // folder Family_Given_1990 and the name "Family Given", and the proposal is test1.qvd in that
    // subject's QUORVALENTA day folder, so a file chosen there raises no warning.
    void savingWithoutASubjectAsksForOneAndFilesTheMeasurementUnderIt()
    {
        recordSomething();
        whenModal([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Subject Dialog"));
            typeFields(dialog,
                { QStringLiteral("Given"), QStringLiteral("Family"), QStringLiteral("0"),
                    QStringLiteral("0"), QStringLiteral("1990") });
            button(dialog, QStringLiteral("OK"))->click();
        });
        const QString folder = root.filePath(
            QStringLiteral("Family_Given_1990/QUORVALENTA/") + dateFolder(kTestTime));
        f->prompts.fileNames.push_back(folder + QStringLiteral("/test.qvd"));
        QVERIFY(f->frame->saveMeasurement());
        QCOMPARE(f->prompts.proposedNames, QStringList { folder + QStringLiteral("/test1.qvd") });
        QVERIFY(QFile::exists(folder + QStringLiteral("/test.qvd")));
        QCOMPARE(f->prompts.messages, QStringList());
        QCOMPARE(f->ws->subjectDetails.name, std::string("Family Given"));
    }

    // Cancelling the subject dialog ends Save before any file dialog, so nothing is proposed and
    // the record stays unsaved.
    void aCancelledSubjectDialogSavesNothing()
    {
        recordSomething();
        whenModal([](QWidget* dialog) { button(dialog, QStringLiteral("Cancel"))->click(); });
        f->prompts.fileNames.push_back(root.filePath(QStringLiteral("never.qvd")));
        QVERIFY(!f->frame->saveMeasurement());
        QCOMPARE(f->prompts.proposedNames, QStringList());
        QCOMPARE(f->prompts.messages, QStringList());
        QCOMPARE(f->ws->record.dataSaved, 0);
    }

    // A chosen path counts as inside only when it resolves into the day folder. Climbing out with
    // .. or passing through a link back to the root warns, even though both paths start with the
    // folder's text.
    void savingOutsideTheSubjectsFolderWarnsAndSaves_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("warned");
        const QString folder
            = QStringLiteral("Novak_Jan_1965/QUORVALENTA/") + dateFolder(kTestTime);
        QTest::newRow("inside") << folder + QStringLiteral("/a.qvd") << false;
        QTest::newRow("elsewhere") << QStringLiteral("a.qvd") << true;
        QTest::newRow("up and out") << folder + QStringLiteral("/../../../a.qvd") << true;
        QTest::newRow("through a link") << folder + QStringLiteral("/link/a.qvd") << true;
    }

    void savingOutsideTheSubjectsFolderWarnsAndSaves()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, warned);
        selectSubject(QStringLiteral("Novak_Jan_1965"));
        recordSomething();
        const QString folder
            = root.filePath(QStringLiteral("Novak_Jan_1965/QUORVALENTA/") + dateFolder(kTestTime));
        QVERIFY(QDir().mkpath(folder));
        // The link points at the root, so link/a.qvd lands outside the subject's folder.
        QFile::link(root.path(), folder + QStringLiteral("/link"));
        f->prompts.fileNames.push_back(root.filePath(chosen));
        QVERIFY(f->frame->saveMeasurement());
        QCOMPARE(f->prompts.messages, warned ? QStringList { kOutside } : QStringList());
        // The warning does not stop the save: the file exists in every row.
        QVERIFY(QFile::exists(root.filePath(chosen)));
    }

    // "Load old data" takes the subject written in the file and leaves the register without a
    // valid subject. The register's dialog then opens prefilled with that subject, its name in the
    // second field, and cancelling it returns false.
    void oldDataWithoutASubjectBecomesTheRegistersSubject()
    {
        const QString path = writeFile(QStringLiteral("old.qvd"));
        openWith(QStringLiteral("Load old data"), path);
        QCOMPARE(f->ws->subjectDetails.name, std::string("File Person"));
        QCOMPARE(f->ws->subjectDetails.comment2, std::string("b"));
        QVERIFY(!kadrixRegister.hasValidSubject());
        // The subject dialog now opens with the file's subject.
        whenModal([](QWidget* dialog) {
            const QList<QLineEdit*> edits = editsInTabOrder(dialog);
            QCOMPARE(edits.value(0)->text(), QString()); // given name
            QCOMPARE(edits.value(1)->text(), QStringLiteral("File Person"));
            button(dialog, QStringLiteral("Cancel"))->click();
        });
        QVERIFY(!kadrixRegister.subjectDialog());
    }

    // A file outside the current subject's folder keeps its own subject and clears the register's.
    // One inside that folder takes the register subject, whose empty comment2 replaces the file's
    // "b".
    void oldDataWithACurrentSubjectKeepsItsOwnSubject_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment2");
        QTest::addColumn<bool>("registerValid");
        QTest::newRow("another subject's file")
            << QStringLiteral("old.qvd") << QStringLiteral("File Person") << QStringLiteral("b")
            << false;
        QTest::newRow("in the current subject's folder")
            << QStringLiteral("Novak_Jan_1965/QUORVALENTA/old.qvd") << QStringLiteral("Novak Jan")
            << QString() << true;
    }

    void oldDataWithACurrentSubjectKeepsItsOwnSubject()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, comment2);
        QFETCH(bool, registerValid);
        selectSubject(QStringLiteral("Novak_Jan_1965"));
        openWith(QStringLiteral("Load old data"), writeFile(file));
        QCOMPARE(QString::fromStdString(f->ws->subjectDetails.name), name);
        QCOMPARE(QString::fromStdString(f->ws->subjectDetails.comment2), comment2);
        // the next Save files it under its own subject, or asks for one
        QCOMPARE(kadrixRegister.hasValidSubject(), registerValid);
    }

    // After "Load subject data", Open proposes the subject's QUORVALENTA folder and fills the
    // details from the register, not from the file.
    void subjectDataOpensFromTheSubjectsFolder()
    {
        selectSubject(QStringLiteral("Novak_Jan_1965"));
        const QString folder = root.filePath(QStringLiteral("Novak_Jan_1965/QUORVALENTA"));
        const QString path = writeFile(QStringLiteral("Novak_Jan_1965/QUORVALENTA/t.qvd"));
        whenModal([](QWidget* dialog) {
            auto* list = dialog->findChild<QComboBox*>();
            // the subject itself, not the longer name after it
            QCOMPARE(list->currentText(), QStringLiteral("Novak Jan 1965"));
            button(dialog, QStringLiteral("Load subject data"))->click();
        });
        f->prompts.fileNames.push_back(path);
        QVERIFY(f->frame->runCommand(cmd::Open));
        QCOMPARE(f->prompts.proposedNames, QStringList { folder });
        const auto& s = f->ws->subjectDetails;
        QCOMPARE(s.name, std::string("Novak Jan"));
        QCOMPARE(s.comment2, std::string());
        QCOMPARE(s.comment3, std::string());
        // The age is worked out from the birth year 1965 in subject.xml against the current year,
        // so the expected value grows with the calendar.
        QCOMPARE(s.age, QDate::currentDate().year() - 1965);
        QCOMPARE(f->view().displayMode(), DisplayMode::CurveGraph);
    }

    // The first command-line part is a subject folder under the register root. The second becomes
    // the name proposed at the first Save, inside that subject's day folder.
    void theCommandLineSelectsItsSubjectAndProposesItsFileName()
    {
        StartupContext startup;
        startup.paths.registerRoot = QFile::encodeName(root.path()).toStdString();
        startup.commandLine = qv::core::splitCommandLine("Novak_Jan_1965 test1.qvd");
        qv::core::SubjectDetails details;
        startSubjectRegister(kadrixRegister, startup, details);
        QVERIFY(kadrixRegister.hasValidSubject());
        QCOMPARE(details.name, std::string("Novak Jan"));

        FrameContext withName = context();
        withName.initialFileName = startup.commandLine.initialFileName;
        f = std::make_unique<FrameFixture>(withName);
        recordSomething();
        QVERIFY(!f->frame->saveMeasurement()); // the dialog is cancelled
        QCOMPARE(f->prompts.proposedNames,
            QStringList { root.filePath(QStringLiteral("Novak_Jan_1965/QUORVALENTA/"))
                + dateFolder(kTestTime) + QStringLiteral("/test1.qvd") });
    }

    // A full round trip: record in the simulated frame, and leave the test so Save asks for a new
    // subject and files the measurement under it. Then reopen the measurement through that
    // subject's "Load subject data".
    void aNewUserRecordsATestAndFindsItUnderTheSubject()
    {
        SimulatedFrame s({}, &kadrixRegister);
        s.perform(QStringLiteral("1"), QStringLiteral("0"));
        s.recordFullAttempt();
        whenModal([](QWidget* dialog) {
            typeFields(dialog,
                { QStringLiteral("Given"), QStringLiteral("Family"), QStringLiteral("0"),
                    QStringLiteral("0"), QStringLiteral("1990") });
            button(dialog, QStringLiteral("OK"))->click();
        });
        // The day folder follows the recorded test's own time, not kTestTime.
        const QString path = root.filePath(QStringLiteral("Family_Given_1990/QUORVALENTA/")
            + dateFolder(s.ws->record.testDateTime) + QStringLiteral("/skate.qvd"));
        s.prompts.fileNames.push_back(path);
        // Leaving the test runs the save, which opens the scripted subject dialog first.
        s.click(cmd::ExitTest);
        QVERIFY(QFile::exists(path));
        QCOMPARE(s.prompts.messages, QStringList());

        // Reopened through "Load subject data", it shows the subject's name.
        s.ws->subjectDetails = {};
        // Clearing both the workspace and the register makes the name checked below come from the
        // subject picked in the list.
        forgetSubject();
        whenModal([](QWidget* dialog) {
            auto* list = dialog->findChild<QComboBox*>();
            list->setCurrentIndex(list->findText(QStringLiteral("Family Given 1990")));
            button(dialog, QStringLiteral("Load subject data"))->click();
        });
        s.prompts.fileNames.push_back(path);
        QVERIFY(s.frame->runCommand(cmd::Open));
        QCOMPARE(s.ws->subjectDetails.name, std::string("Family Given"));
        QCOMPARE(s.view().displayMode(), DisplayMode::CurveGraph);
    }

    // With no register subject, restoring a recovery file offers its subject in the "Subject
    // Dialog". After cancelling, the pane still shows the restored subject and the record stays
    // unsaved.
    void aRestoredRecordingOffersItsSubject()
    {
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        qv::core::Workspace kept;
        kept.record.attemptCount = 1;
        kept.record.sampleCount[0] = 100;
        kept.record.testDateTime = kTestTime;
        kept.subjectDetails = { "Novak Jan", 1, 0, 180, 70, "quick", "", "" };
        QVERIFY(qv::results::writeRecoveryFile(recovery.toStdString(), kept, 1));
        FrameContext withRecovery = context();
        withRecovery.recoveryPath = recovery.toStdString();
        f = std::make_unique<FrameFixture>(withRecovery);
        f->prompts.answers.push_back(true); // "Restore it?"
        QStringList offered;
        whenModal([&offered](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Subject Dialog"));
            for (QLineEdit* edit : editsInTabOrder(dialog))
                offered << edit->text();
            button(dialog, QStringLiteral("Cancel"))->click();
        });
        f->frame->offerRecovery();
        QVERIFY2(offered.contains(QStringLiteral("Novak Jan")), qPrintable(offered.join(u'|')));
        auto* pane = f->frame->findChild<QLabel*>(QStringLiteral("subjectPane"));
        QCOMPARE(pane->text(), QStringLiteral("Novak Jan"));
        QCOMPARE(f->ws->record.dataSaved, 0);
    }

    // The file holds the name only: the register subject kept beside it is
    // taken whole, and the save goes to that subject's folder at once.
    void aRestoredRecordingOfARegisterSubjectTakesThatSubject()
    {
        QTemporaryDir user;
        const QString recovery = user.filePath(QStringLiteral("recovery.qvd"));
        selectSubject(QStringLiteral("Novak_Jan_1965"));
        qv::core::Workspace kept;
        kept.record.attemptCount = 1;
        kept.record.sampleCount[0] = 100;
        kept.record.testDateTime = kTestTime;
        kept.subjectDetails = { "Novak Jan", 1, 0, 180, 70, "quick", "", "" };
        // The keeper stores the register's folder beside the recovery file; after forgetSubject,
        // restoring selects that folder again instead of asking.
        RecoveryKeeper keeper(kept, recovery.toStdString());
        keeper.setSubjectFolderSource([this] { return kadrixRegister.subjectFolder(); });
        keeper.keep(1);
        forgetSubject();

        FrameContext withRecovery = context();
        withRecovery.recoveryPath = recovery.toStdString();
        f = std::make_unique<FrameFixture>(withRecovery);
        f->prompts.answers.push_back(true); // "Restore it?"
        f->frame->offerRecovery(); // no subject dialog; the save dialog is cancelled
        QVERIFY(kadrixRegister.hasValidSubject());
        qv::core::SubjectDetails chosen;
        kadrixRegister.fillDetails(chosen);
        QCOMPARE(chosen.name, std::string("Novak Jan"));
        QCOMPARE(chosen.comment1, std::string("quick")); // not Novak_Jan_1965_old
        // The cancelled save dialog was offered a path under the selected subject's folder.
        QVERIFY2(f->prompts.proposedNames.value(0).startsWith(
                     root.filePath(QStringLiteral("Novak_Jan_1965/"))),
            qPrintable(f->prompts.proposedNames.join(u'|')));
        QCOMPARE(f->ws->record.dataSaved, 0);
    }

    // OK copies the selected subject into the workspace; Cancel leaves whatever the workspace
    // holds.
    void subjectInfoShowsTheChosenSubject()
    {
        selectSubject(QStringLiteral("Novak_Jan_1965"));
        whenModal([](QWidget* dialog) { button(dialog, QStringLiteral("OK"))->click(); });
        QVERIFY(f->frame->runCommand(cmd::SubjectInfo));
        QCOMPARE(f->ws->subjectDetails.name, std::string("Novak Jan"));
        whenModal([](QWidget* dialog) { button(dialog, QStringLiteral("Cancel"))->click(); });
        f->ws->subjectDetails.name = "kept";
        QVERIFY(f->frame->runCommand(cmd::SubjectInfo));
        QCOMPARE(f->ws->subjectDetails.name, std::string("kept"));
    }

private:
    FrameContext context()
    {
        FrameContext c;
        c.subjectRegister = &kadrixRegister;
        return c;
    }

    // Writes a subject folder with an empty QUORVALENTA subfolder and a subject.xml with CRLF line
    // ends. The chained arg calls fill %1 and %2 with the given and family names, then %3 with the
    // year and %4 with the comment.
    void addSubject(
        const QString& folder, const char* given, const char* family, int year, const char* comment)
    {
        QVERIFY(QDir(root.path()).mkpath(folder + QStringLiteral("/QUORVALENTA")));
        QFile file(root.filePath(folder + QStringLiteral("/subject.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n<Meno>%1</Meno>\r\n"
                           "<Priezvisko>%2</Priezvisko>\r\n<Rok>%3</Rok>\r\n<Mesiac>0</Mesiac>\r\n"
                           "<Den>0</Den>\r\n<Klub></Klub>\r\n<KG>70</KG>\r\n<CM>180</CM>\r\n"
                           "<Pohlavie>1</Pohlavie>\r\n<Komentar>%4</Komentar>\r\n"
                           "</SubjectInfo>\r\n")
                .arg(QString::fromLatin1(given), QString::fromLatin1(family))
                .arg(year)
                .arg(QString::fromLatin1(comment))
                .toUtf8());
    }

    // No subject is current: a path that lies in no subject's folder.
    void forgetSubject() { kadrixRegister.selectByPath("/"); }

    void selectSubject(const QString& folder)
    {
        // Selecting by the folder's path makes that subject current; the check fails the test if
        // the register did not accept it.
        kadrixRegister.selectByPath(QFile::encodeName(root.filePath(folder)).toStdString());
        QVERIFY(kadrixRegister.hasValidSubject());
    }

    // Unsaved data of a finished test.
    void recordSomething()
    {
        auto& r = f->ws->record;
        r.attemptCount = 1;
        r.sampleCount[0] = 10;
        r.testDateTime = kTestTime;
        r.dataSaved = 0;
    }

    // A measurement of a subject called File Person, written at `relative`.
    QString writeFile(const QString& relative)
    {
        SyntheticMeasurement source;
        source.attempts.push_back({ 100, {}, {} });
        source.testDateTime = kTestTime;
        source.subject = { "File Person", 1, 0, 181, 77, "a", "b", "c" };
        const QString path = root.filePath(relative);
        // Written through the fixture's prompts, so f must already exist.
        source.write(path.toStdString(), f->prompts);
        return path;
    }

    // Answers the register's load dialog with the named button, lets the file dialog return path,
    // and checks that Open proposed the fixture's data directory.
    void openWith(const QString& choice, const QString& path)
    {
        whenModal([choice](QWidget* dialog) { button(dialog, choice)->click(); });
        f->prompts.fileNames.push_back(path);
        QVERIFY(f->frame->runCommand(cmd::Open));
        QCOMPARE(
            f->prompts.proposedNames.last(), QString::fromStdString(f->dir.path().toStdString()));
    }

    // Declared before the register and the fixture, so it is destroyed after both.
    QTemporaryDir root;
    KadrixSubjectRegister kadrixRegister;
    std::unique_ptr<FrameFixture> f;
};

QTEST_MAIN(SubjectRegisterFlowTest)
#include "SubjectRegisterFlowTest.moc"
