/*
 * Drives the Qt windows through the register calls the same way the library's exports do. Each
 * test first hands whenModal a callback that fills in or closes the window, then makes the
 * blocking call, then checks its result and the register's state. The Register gets the
 * QtRegisterUi, so its questions and notices appear as real message boxes.
 */
#include "DialogTestSupport.h"
#include "ModalWindow.h"

#include "dialogs/KadrixDlg.h"
#include "dialogs/QtRegisterUi.h"
#include "dialogs/nLoadDlg.h"
#include "register/RegisterCalls.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kadrix;
using namespace kadrix::dialogs;
using namespace kadrix::dialogs::test;

namespace {

using qv::testing::whenModal;

} // namespace

// The library's windows as the exports run them: modal, with their loops.
class QtRegisterUiTest : public QObject {
    Q_OBJECT

private slots:
    void subjectDialogOkSavesTheSubject()
    {
        TestRegister t;
        QtRegisterUi ui;
        // Only the data root and the application folder are taken from the test register; this
        // register reports through ui.
        reg::Register reg(ui);
        reg.dataRoot = t.reg.dataRoot;
        reg.applicationFolder = u"QUORVALENTA";
        whenModal([](QWidget* window) {
            auto* dialog = qobject_cast<KadrixDlg*>(window);
            QVERIFY(dialog);
            dialog->givenNameEdit()->setText(QStringLiteral("Ôsmy"));
            dialog->familyNameEdit()->setText(QStringLiteral("Skúška"));
            dialog->yearEdit()->setText(QStringLiteral("1980"));
            // Return in the given name field accepts the dialog like OK.
            QTest::keyClick(dialog->givenNameEdit(), Qt::Key_Return);
        });
        QVERIFY(reg::subjectDialog(reg, ui));
        QVERIFY(reg.subjectValid);
        // With a year typed, the folder name ends in it: family, given name, year, joined by
        // underscores.
        QVERIFY(reg.subjectNames == std::vector<std::u16string> { u"Skúška_Ôsmy_1980" });
        QVERIFY(
            QFile::exists(t.directory.filePath(QStringLiteral("Skúška_Ôsmy_1980/subject.xml"))));

        // The same dialog again, closed by Escape this time.
        whenModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        // Escape cancels, so subjectDialog returns false.
        QVERIFY(!reg::subjectDialog(reg, ui));
    }

    void loadDialogEndCodes()
    {
        TestRegister t;
        QtRegisterUi ui;
        whenModal([](QWidget* window) {
            auto* dialog = qobject_cast<nLoadDlg*>(window);
            QVERIFY(dialog);
            QTest::keyClick(dialog->subjectList(), Qt::Key_Return);
        });
        // Return in the list ends the dialog with 1 and Escape with 0, the same codes NLoadDialog
        // returns in the library test.
        QCOMPARE(reg::loadDialog(t.reg, ui), 1);
        whenModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        QCOMPARE(reg::loadDialog(t.reg, ui), 0);
    }

    void messagesAreTitledWithTheProgramsName()
    {
        // Keeps the current name so it can be restored at the end, after the boxes have been
        // checked.
        const QString library = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Quorvalenta"));
        QtRegisterUi ui;
        QString title;
        QString text;
        whenModal([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            // A plain notice offers nothing but OK.
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        ui.show(u"Cannot open file: subject.xml");
        QCOMPARE(title, QStringLiteral("Quorvalenta"));
        QCOMPARE(text, QStringLiteral("Cannot open file: subject.xml"));

        // the question before another station's subject is replaced, too
        title.clear();
        whenModal([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            QVERIFY(box);
            title = box->windowTitle();
            box->button(QMessageBox::No)->click();
        });
        // No answers the question, so ask returns false.
        QVERIFY(!ui.ask(u"Changed at another station", u"Replace it?"));
        QCoreApplication::setApplicationName(library);
        QCOMPARE(title, QStringLiteral("Quorvalenta"));
    }
};

#include "QtRegisterUiTest.moc"

int runQtRegisterUiTest(int argc, char** argv)
{
    QtRegisterUiTest test;
    return QTest::qExec(&test, argc, argv);
}
