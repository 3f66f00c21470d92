/*
 * Tests the load dialog against a TestRegister. It covers which subjects are listed and which one
 * is preselected, the result code each button or key ends the dialog with, refusals and failed
 * loads, and a subject folder and file in an older code page. Each test adds fresh subjects,
 * builds nLoadDlg over the register and its message recorder, and checks the list, the register's
 * current subject and the messages shown.
 */
#include "DialogTestSupport.h"

#include "dialogs/nLoadDlg.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace kadrix;
using namespace kadrix::dialogs;
using namespace kadrix::dialogs::test;

class nLoadDlgTest : public QObject {
    Q_OBJECT

private slots:
    void offersOnlySubjectsWithData()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"With", .Priezvisko = u"Data", .Rok = 1990 }, true);
        t.addSubject({ .Meno = u"Without", .Priezvisko = u"Data", .Rok = 1991 }, false);
        {
            nLoadDlg dialog(t.reg, t.messages);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Load Dialog"));
            // Only the subject with data is listed, shown as family name, given name and year.
            // Nothing is selected because no subject is current.
            QCOMPARE(dialog.subjectList()->count(), 1);
            QCOMPARE(dialog.subjectList()->itemText(0), QStringLiteral("Data With 1990"));
            QCOMPARE(dialog.subjectList()->currentIndex(), -1);
        }
        // Saved in this run without data: offered once a date folder exists.
        t.reg.currentSubject = { .Meno = u"Without", .Priezvisko = u"Data", .Rok = 1991 };
        // dataName gives the current subject a date folder, so a new dialog lists it as well.
        t.reg.dataName(1238155200);
        nLoadDlg dialog(t.reg, t.messages);
        QCOMPARE(dialog.subjectList()->count(), 2);
    }

    void selectsTheCurrentSubject()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"A", .Priezvisko = u"Alpha", .Rok = 1990 }, true);
        t.addSubject({ .Meno = u"B", .Priezvisko = u"Beta", .Rok = 1991 }, true);
        t.reg.loadSubject(u"Beta_B_1991");
        nLoadDlg dialog(t.reg, t.messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.subjectList()->currentText(), QStringLiteral("Beta B 1991"));
        // The list has focus, so Return and Escape go to it.
        QCOMPARE(QApplication::focusWidget(), dialog.subjectList());

        // A current subject that is not listed selects nothing.
        t.reg.currentSubject.Priezvisko = u"Gamma";
        nLoadDlg other(t.reg, t.messages);
        // Changing only the family name is enough to leave the current subject unmatched.
        QCOMPARE(other.subjectList()->currentIndex(), -1);
    }

    void endCodes()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"A", .Priezvisko = u"Alpha", .Rok = 1990 }, true);
        // Resets the current subject, its validity and the messages before each run, so one ending
        // cannot affect the next. Returns -100 if the window never becomes active, -1 if the
        // action left it open, and otherwise the dialog's result.
        const auto run = [&](const std::function<void(nLoadDlg&)>& action) {
            t.reg.currentSubject = {};
            t.reg.subjectValid = false;
            t.messages.shown.clear();
            nLoadDlg dialog(t.reg, t.messages);
            dialog.show();
            if (!QTest::qWaitForWindowActive(&dialog))
                return -100;
            dialog.subjectList()->setCurrentIndex(0);
            action(dialog);
            return dialog.isVisible() ? -1 : dialog.result();
        };
        // 11 means the subject's data was loaded, 12 old data, 2 cancel by button or Escape, and 1
        // Return or Enter in the list.
        QCOMPARE(run([](nLoadDlg& d) { d.loadSubjectDataButton()->click(); }), 11);
        QCOMPARE(t.reg.currentSubject.Priezvisko, std::u16string(u"Alpha"));
        QVERIFY(t.reg.subjectValid);
        QCOMPARE(run([](nLoadDlg& d) { d.loadOldDataButton()->click(); }), 12);
        QCOMPARE(run([](nLoadDlg& d) { d.cancelButton()->click(); }), 2);
        QCOMPARE(run([](nLoadDlg& d) { QTest::keyClick(d.subjectList(), Qt::Key_Escape); }), 2);
        QCOMPARE(run([](nLoadDlg& d) { QTest::keyClick(d.subjectList(), Qt::Key_Return); }), 1);
        // Return in the list ends the dialog without loading anything.
        QVERIFY(!t.reg.subjectValid); // Enter loads nothing
        QCOMPARE(run([](nLoadDlg& d) { QTest::keyClick(d.subjectList(), Qt::Key_Enter); }), 1);
        QCOMPARE(run([](nLoadDlg& d) {
            d.loadOldDataButton()->setFocus();
            // Return on the focused button presses that button, giving 12 instead of the list's 1.
            QTest::keyClick(d.loadOldDataButton(), Qt::Key_Return);
        }),
            12);
        // No ending with a subject selected shows a message.
        QVERIFY(t.messages.shown.isEmpty());
    }

    void refusalsKeepTheDialogOpen()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"A", .Priezvisko = u"Alpha", .Rok = 1990 }, false);
        nLoadDlg dialog(t.reg, t.messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // A subject without data is not listed, so load finds nothing selected.
        QCOMPARE(dialog.subjectList()->count(), 0);
        dialog.loadSubjectDataButton()->click();
        QCOMPARE(t.messages.shown, QStringList { QStringLiteral("Subject is not selected") });
        QVERIFY(dialog.isVisible());
        dialog.loadOldDataButton()->click();
        // Load old data needs no selection and ends the dialog at once.
        QCOMPARE(dialog.result(), 12);
    }

    void failedLoadStillEndsWithLoadSubjectData()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"A", .Priezvisko = u"Alpha", .Rok = 1990 }, true);
        // With subject.xml removed, loading fails after the subject has been selected.
        QFile::remove(t.directory.filePath(QStringLiteral("Alpha_A_1990/subject.xml")));
        t.reg.subjectValid = true;
        nLoadDlg dialog(t.reg, t.messages);
        dialog.subjectList()->setCurrentIndex(0);
        dialog.loadSubjectDataButton()->click();
        // The dialog still ends with 11, but the error is shown and the subject is marked not
        // valid.
        QCOMPARE(dialog.result(), 11);
        QCOMPARE(t.messages.shown, QStringList { QStringLiteral("Cannot open file: subject.xml") });
        QVERIFY(!t.reg.subjectValid);
    }

    void preselectsTheExactSubjectBeforeALongerName()
    {
        // Both names begin with Novak_Jan_1980. The exact folder must still be the one preselected
        // and loaded.
        for (const char* longer : { "Novak_Jan_1980_old", "Novak_Jan_19801" }) {
            TestRegister t;
            t.addSubject({ .Meno = u"Jan", .Priezvisko = u"Novak", .Rok = 1980 }, true);
            // A folder containing just the application subfolder is enough for it to be listed.
            QDir(t.directory.path()).mkpath(QLatin1String(longer) + QStringLiteral("/QUORVALENTA"));
            t.reg.listSubjects();
            t.reg.loadSubject(u"Novak_Jan_1980");
            nLoadDlg dialog(t.reg, t.messages);
            QCOMPARE(dialog.subjectList()->count(), 2);
            QCOMPARE(dialog.subjectList()->currentText(), QStringLiteral("Novak Jan 1980"));
            dialog.loadSubjectDataButton()->click();
            QCOMPARE(t.reg.loadedDirectory, u"Novak_Jan_1980");
        }
    }

    void loadsASubjectFromAWindows1250Folder()
    {
        TestRegister t;
        // Skúška_Ôsmy_1980 as an archive from the older system unpacks it,
        // its subject.xml in the same code page.
        const std::filesystem::path folder
            = std::filesystem::path(t.directory.path().toStdString()) / "Sk\xfa\x9aka_\xd4smy_1980";
        // Qt cannot name it to remove it.
        const std::unique_ptr<const std::filesystem::path, void (*)(const std::filesystem::path*)>
            removeAtEnd(&folder, [](const std::filesystem::path* p) {
                std::error_code ignored;
                std::filesystem::remove_all(*p, ignored);
            });
        // create_directories also creates the subject folder itself.
        QVERIFY(std::filesystem::create_directories(folder / "QUORVALENTA"));
        // The file has CRLF line ends and declares its encoding in the prolog.
        std::ofstream(folder / "subject.xml")
            << "<?xml version=\"1.0\" "
               "encoding=\"windows-1250\"?>\n<SubjectInfo>\r\n<Meno>\xd4smy</"
               "Meno>\r\n<Priezvisko>Sk\xfa\x9aka</Priezvisko>\r\n"
               "<Rok>1980</Rok>\r\n</SubjectInfo>\r\n";
        t.reg.listSubjects();
        nLoadDlg dialog(t.reg, t.messages);
        // The list shows the name decoded to Unicode.
        QCOMPARE(dialog.subjectList()->itemText(0), QStringLiteral("Skúška Ôsmy 1980"));
        dialog.subjectList()->setCurrentIndex(0);
        dialog.loadSubjectDataButton()->click();
        QCOMPARE(t.messages.shown, QStringList());
        QVERIFY(t.reg.subjectValid);
        QCOMPARE(t.reg.currentSubject.Priezvisko, u"Skúška");
        // Its measurements go into the folder it came from.
        QCOMPARE(reg::fsPath(t.reg.dataName(1238155200)).parent_path().parent_path(), folder);
    }
};

#include "nLoadDlgTest.moc"

// Returns the qExec result, which main adds to the other suites' failures.
int runLoadDlgTest(int argc, char** argv)
{
    nLoadDlgTest test;
    return QTest::qExec(&test, argc, argv);
}
