// libkadrix.so inside a Qt program: its windows run in the host's
// application through the exported functions alone.
#include "ModalWindow.h"
#include "kadrix/Kadrix.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using qv::testing::whenModal;

// Counts the paints of the library's splash window, known only by its class name.
class SplashPaints : public QObject {
public:
    // Installed on qApp, the filter sees the events of every object, so it counts the library's
    // paints without a pointer to its window. The destructor removes it again.
    SplashPaints() { qApp->installEventFilter(this); }
    ~SplashPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // endsWith matches the class name with any namespace written before it, since the test can
        // only name the class by text.
        if (event->type() == QEvent::Paint
            && QByteArray(watched->metaObject()->className()).endsWith("CSplashScreenEx"))
            ++count;
        // Returning false lets every event reach its target unchanged.
        return false;
    }
    int count = 0;
};

// Returns the first child push button whose text equals text exactly, or nullptr when none does.
QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// topLevelWidgets also lists hidden windows, so false means the splash was destroyed, not merely
// hidden.
bool splashAlive()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (QByteArray(widget->metaObject()->className()).endsWith("CSplashScreenEx"))
            return true;
    }
    return false;
}

} // namespace

class LibraryWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Writes the data the library reads: a clubs file with CRLF line ends, and a subject folder
    // whose family name holds a blank. QtTest runs the slots in declaration order, and every slot
    // shares root, so each later test relies on what the earlier ones left behind.
    void initTestCase()
    {
        QVERIFY(root.isValid());
        QFile clubs(root.filePath(QStringLiteral("kluby.xml")));
        QVERIFY(clubs.open(QIODevice::WriteOnly));
        clubs.write("<?xml version=\"1.0\"?>\n<kluby>\r\n<klub>Ice</klub>\r\n</kluby>\r\n");
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Van Dyke_Jan_1980")));
        QFile subject(root.filePath(QStringLiteral("Van Dyke_Jan_1980/subject.xml")));
        QVERIFY(subject.open(QIODevice::WriteOnly));
        subject.write("<?xml version=\"1.0\"?>\n<SubjectInfo><Meno>Jan</Meno>"
                      "<Priezvisko>Van Dyke</Priezvisko><Rok>1980</Rok><KG>90</KG></SubjectInfo>");
    }

    void initialisationShowsTheSplashWindow()
    {
        SplashPaints paints;
        // Returns only after the splash has shown its steps and closed, so the paint count is
        // complete here.
        KadrixInicW(root.path().toStdU16String(), u"QUORVALENTA");
        QVERIFY(paints.count >= 3); // "Initialization", "Reading clubs ...", "Reading subjects ..."
        QVERIFY(!splashAlive());
    }

    void subjectDialogOkSavesTheSubject()
    {
        whenModal([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Subject Dialog"));
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // With no subject the given name field comes first.
            const auto type = [](const QString& text) {
                auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(edit);
                edit->setText(text);
            };
            type(QStringLiteral("Ôsmy"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            type(QStringLiteral("Skúška"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // This call blocks while the dialog is open; the callback set up just before it types both
        // names and accepts.
        QVERIFY(KadrixectDialog());
        QVERIFY(KadrixPlatny());
        // No year was typed, so the folder name ends in _0, with the family name first.
        QVERIFY(QFile::exists(root.filePath(QStringLiteral("Skúška_Ôsmy_0/subject.xml"))));
        kadrix::SubjectDetailsA record;
        KadrixNaplnSDA(&record);
        // The record's name puts the family name first and joins the two names with a blank.
        QCOMPARE(QString::fromStdString(record.name), QStringLiteral("Skúška Ôsmy"));
    }

    void cancelAfterPickUpKeepsTheSubject()
    {
        // The subject saved by the previous test is still current.
        QVERIFY(KadrixPlatny());
        kadrix::SubjectDetailsA before;
        KadrixNaplnSDA(&before);
        std::string folderBefore;
        KadrixDirA(folderBefore);
        // Pick up loads the listed subject into the fields; Cancel must then throw that away.
        whenModal([](QWidget* dialog) {
            for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
                const int entry = list->findText(QStringLiteral("Van Dyke Jan 1980"));
                if (entry >= 0)
                    list->setCurrentIndex(entry);
            }
            button(dialog, QStringLiteral("Pick up selected"))->click();
            bool shown = false;
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                shown = shown || edit->text() == QStringLiteral("Van Dyke");
            QVERIFY(shown); // the family name with a blank was loaded
            button(dialog, QStringLiteral("Cancel"))->click();
        });
        QVERIFY(!KadrixectDialog());
        QVERIFY(KadrixPlatny());
        kadrix::SubjectDetailsA after;
        KadrixNaplnSDA(&after);
        // Neither the record nor the folder may change: Cancel has undone the pick-up.
        QVERIFY(after == before);
        std::string folderAfter;
        KadrixDirA(folderAfter);
        QCOMPARE(folderAfter, folderBefore);
    }

    void loadDialogCodes()
    {
        whenModal([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Load Dialog"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // Escape ends the load dialog with 0; Return ends it with 1.
        QCOMPARE(NLoadDialog(), 0);
        whenModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        QCOMPARE(NLoadDialog(), 1);
    }

private:
    // Removed with the test object, after all the slots have run.
    QTemporaryDir root;
};

QTEST_MAIN(LibraryWindowsTest)
#include "LibraryWindowsTest.moc"
