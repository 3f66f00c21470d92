#include "DialogTestSupport.h"

#include "dialogs/nLoadDlg.h"

#include <QtTest>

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
            QCOMPARE(dialog.subjectList()->count(), 1);
            QCOMPARE(dialog.subjectList()->itemText(0), QStringLiteral("Data With 1990"));
            QCOMPARE(dialog.subjectList()->currentIndex(), -1);
        }
        // Saved in this run without data: offered once a date folder exists.
        t.reg.currentSubject = { .Meno = u"Without", .Priezvisko = u"Data", .Rok = 1991 };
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
        QCOMPARE(QApplication::focusWidget(), dialog.subjectList());

        // A current subject that is not listed selects nothing.
        t.reg.currentSubject.Priezvisko = u"Gamma";
        nLoadDlg other(t.reg, t.messages);
        QCOMPARE(other.subjectList()->currentIndex(), -1);
    }

    void endCodes()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"A", .Priezvisko = u"Alpha", .Rok = 1990 }, true);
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
        QCOMPARE(run([](nLoadDlg& d) { d.loadSubjectDataButton()->click(); }), 11);
        QCOMPARE(t.reg.currentSubject.Priezvisko, std::u16string(u"Alpha"));
        QVERIFY(t.reg.subjectValid);
        QCOMPARE(run([](nLoadDlg& d) { d.loadOldDataButton()->click(); }), 12);
        QCOMPARE(run([](nLoadDlg& d) { d.cancelButton()->click(); }), 2);
        QCOMPARE(run([](nLoadDlg& d) { QTest::keyClick(d.subjectList(), Qt::Key_Escape); }), 2);
        QCOMPARE(run([](nLoadDlg& d) { QTest::keyClick(d.subjectList(), Qt::Key_Return); }), 1);
        QVERIFY(!t.reg.subjectValid); // Enter loads nothing
        QCOMPARE(run([](nLoadDlg& d) { QTest::keyClick(d.subjectList(), Qt::Key_Enter); }), 1);
        QCOMPARE(run([](nLoadDlg& d) {
            d.loadOldDataButton()->setFocus();
            QTest::keyClick(d.loadOldDataButton(), Qt::Key_Return);
        }),
            12);
        QVERIFY(t.messages.shown.isEmpty());
    }

    void refusalsKeepTheDialogOpen()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"A", .Priezvisko = u"Alpha", .Rok = 1990 }, false);
        nLoadDlg dialog(t.reg, t.messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.subjectList()->count(), 0);
        dialog.loadSubjectDataButton()->click();
        QCOMPARE(t.messages.shown, QStringList { QStringLiteral("Subject is not selected") });
        QVERIFY(dialog.isVisible());
        dialog.loadOldDataButton()->click();
        QCOMPARE(dialog.result(), 12);
    }

    void failedLoadStillEndsWithLoadSubjectData()
    {
        TestRegister t;
        t.addSubject({ .Meno = u"A", .Priezvisko = u"Alpha", .Rok = 1990 }, true);
        QFile::remove(t.directory.filePath(QStringLiteral("Alpha_A_1990/subject.xml")));
        t.reg.subjectValid = true;
        nLoadDlg dialog(t.reg, t.messages);
        dialog.subjectList()->setCurrentIndex(0);
        dialog.loadSubjectDataButton()->click();
        QCOMPARE(dialog.result(), 11);
        QCOMPARE(t.messages.shown, QStringList { QStringLiteral("Cannot open file: subject.xml") });
        QVERIFY(!t.reg.subjectValid);
    }
};

#include "nLoadDlgTest.moc"

int runLoadDlgTest(int argc, char** argv)
{
    nLoadDlgTest test;
    return QTest::qExec(&test, argc, argv);
}
