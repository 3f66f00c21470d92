/*
 * Qt Test cases for the subject dialog KadrixDlg, each built on a TestRegister over a fresh
 * temporary data folder whose RecordingMessages collects every message shown. A test sets the
 * register's in-memory state or saves subjects and clubs to its folder, then opens the dialog. It
 * drives the widgets through the dialog's accessors with clicks and typed keys. It then checks the
 * widgets, the shown messages, and what the register holds or reads back from disk.
 */
#include "DialogTestSupport.h"

#include "dialogs/KadrixDlg.h"
#include "kadrix/register/OtherStation.h"

#include <QFile>
#include <QTest>
#include <map>

using namespace kadrix;
using namespace kadrix::dialogs;
using namespace kadrix::dialogs::test;

namespace {

// Collects a combo box's item texts in display order.
QStringList entries(QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// As opensWithTheCurrentSubject shows, a male subject Ôsmy Skúška with day 12, month 5, year 1980,
// 70 kg, club Ice and the given comment.
reg::SubjectInfo skater()
{
    return reg::test::stationSkater(u"fast");
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies rows that QFETCH reads in the
// slot of the same name.
class KadrixDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensEmptyWithoutASubject()
    {
        TestRegister t;
        // The club list is shown sorted without regard to case, the duplicate is kept, and nothing
        // is selected.
        t.reg.clubNames = { u"Zeta", u"alpha", u"Ice", u"alpha" }; // a duplicate from the file
        KadrixDlg dialog(t.reg, t.messages);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Subject Dialog"));
        QCOMPARE(dialog.givenNameEdit()->text(), QString());
        QCOMPARE(dialog.familyNameEdit()->text(), QString());
        // With no subject, every number field shows 0 and the female button is checked.
        for (QLineEdit* number : { dialog.dayEdit(), dialog.monthEdit(), dialog.yearEdit(),
                 dialog.weightEdit(), dialog.heightEdit() })
            QCOMPARE(number->text(), QStringLiteral("0"));
        QVERIFY(dialog.femaleButton()->isChecked());
        QCOMPARE(entries(dialog.clubList()),
            (QStringList { QStringLiteral("alpha"), QStringLiteral("alpha"), QStringLiteral("Ice"),
                QStringLiteral("Zeta") }));
        QCOMPARE(dialog.clubList()->currentIndex(), -1);
    }

    void tabOrderIsTheDesignedControlOrder()
    {
        TestRegister t;
        KadrixDlg d(t.reg, t.messages);
        const QList<QWidget*> designed { d.givenNameEdit(), d.familyNameEdit(), d.dayEdit(),
            d.monthEdit(), d.yearEdit(), d.clubList(), d.newClubEdit(), d.weightEdit(),
            d.heightEdit(), d.commentEdit(), d.searchList(), d.pickUpButton(), d.okButton(),
            d.cancelButton(), d.addClubButton(), d.femaleButton(), d.maleButton() };
        // Walks the focus chain from the given-name field until it comes round again, keeping only
        // widgets that take Tab focus, and requires exactly the designed order.
        QList<QWidget*> chain;
        QWidget* w = d.givenNameEdit();
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w;
            w = w->nextInFocusChain();
        } while (w != d.givenNameEdit());
        QCOMPARE(chain, designed);
    }

    void opensWithTheCurrentSubject()
    {
        TestRegister t;
        // Saved subjects fill the search list as family name, given name and year, separated by
        // blanks.
        t.addSubject({ .Meno = u"Given", .Priezvisko = u"Family", .Rok = 1990 }, false);
        t.addSubject(skater(), false);
        t.reg.clubNames = { u"Ice Hockey", u"Ice", u"Aqua" };
        // The dialog opens with the subject the register marks valid.
        t.reg.currentSubject = skater();
        t.reg.subjectValid = true;
        KadrixDlg dialog(t.reg, t.messages);
        dialog.show();
        // Focus can only be checked once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.givenNameEdit()->text(), QStringLiteral("Ôsmy"));
        QCOMPARE(dialog.familyNameEdit()->text(), QStringLiteral("Skúška"));
        QCOMPARE(dialog.dayEdit()->text(), QStringLiteral("12"));
        QCOMPARE(dialog.monthEdit()->text(), QStringLiteral("5"));
        QCOMPARE(dialog.yearEdit()->text(), QStringLiteral("1980"));
        QCOMPARE(dialog.weightEdit()->text(), QStringLiteral("70"));
        QCOMPARE(dialog.commentEdit()->text(), QStringLiteral("fast"));
        QVERIFY(dialog.maleButton()->isChecked());
        QCOMPARE(dialog.clubList()->currentText(),
            QStringLiteral("Ice")); // its own club, not Ice Hockey
        QCOMPARE(entries(dialog.searchList()),
            (QStringList {
                QStringLiteral("Family Given 1990"), QStringLiteral("Skúška Ôsmy 1980") }));
        QCOMPARE(dialog.searchList()->currentText(), QStringLiteral("Skúška Ôsmy 1980"));
        // With a subject shown, focus starts on the search list.
        QCOMPARE(QApplication::focusWidget(), dialog.searchList());
    }

    void searchListPrefersTheExactSubject()
    {
        TestRegister t;
        // Three folders are close to one name. The entry selected must be the one loadSubject
        // loaded, not the longer given name or the longer year.
        t.addSubject({ .Meno = u"Jan", .Priezvisko = u"Novak", .Rok = 1980 }, false);
        t.addSubject({ .Meno = u"Jan_old", .Priezvisko = u"Novak", .Rok = 1980 }, false);
        t.addSubject({ .Meno = u"Jan", .Priezvisko = u"Novak", .Rok = 19801 }, false);
        t.reg.loadSubject(u"Novak_Jan_1980");
        KadrixDlg dialog(t.reg, t.messages);
        QCOMPARE(dialog.searchList()->currentText(), QStringLiteral("Novak Jan 1980"));
        // Pick up loads the selected entry, as loadedDirectory proves.
        dialog.pickUpButton()->click();
        QCOMPARE(t.reg.loadedDirectory, u"Novak_Jan_1980");
    }

    void subjectWithoutClubGetsNoClub()
    {
        TestRegister t;
        t.reg.clubNames = { u"B", u"A" };
        t.reg.currentSubject = { .Meno = u"G", .Priezvisko = u"F", .Rok = 1 };
        t.reg.subjectValid = true;
        KadrixDlg dialog(t.reg, t.messages);
        // A subject without a club selects none, and OK stores an empty club.
        QCOMPARE(dialog.clubList()->currentIndex(), -1);
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(t.reg.currentSubject.Klub, std::u16string());
    }

    void opensWithASubjectTakenFromAMeasurement()
    {
        TestRegister t;
        // takeOverRecord fills the subject from a measurement. The whole name goes into the family
        // name and the two comments are joined. Sex -1 leaves both sex buttons unchecked.
        t.reg.takeOverRecord({ .name = u"Whole Name",
            .sex = -1,
            .height = 175,
            .weight = 66,
            .comment1 = u"a",
            .comment2 = u"b" });
        KadrixDlg dialog(t.reg, t.messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.familyNameEdit()->text(), QStringLiteral("Whole Name"));
        QCOMPARE(dialog.givenNameEdit()->text(), QString());
        QCOMPARE(dialog.weightEdit()->text(), QStringLiteral("66"));
        QCOMPARE(dialog.commentEdit()->text(), QStringLiteral("ab"));
        QVERIFY(!dialog.femaleButton()->isChecked() && !dialog.maleButton()->isChecked());
        // Focus starts on the empty given-name field.
        QCOMPARE(QApplication::focusWidget(), dialog.givenNameEdit());
    }

    void okStoresTheTypedSubject()
    {
        TestRegister t;
        t.reg.clubNames = { u"Ice", u"Aqua" };
        KadrixDlg dialog(t.reg, t.messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // keyClicks types key by key, so each field's filter applies as it would for a user.
        QTest::keyClicks(dialog.givenNameEdit(), QStringLiteral("Ôsmy"));
        // The trailing blank in the family name is kept in the subject and in its folder name.
        QTest::keyClicks(dialog.familyNameEdit(), QStringLiteral("Two Words "));
        dialog.dayEdit()->setText(QStringLiteral("12"));
        dialog.monthEdit()->setText(QStringLiteral("5"));
        dialog.yearEdit()->clear();
        QTest::keyClicks(dialog.yearEdit(), QStringLiteral("19x80")); // digits only
        dialog.weightEdit()->setText(QStringLiteral("70"));
        dialog.heightEdit()->setText(QStringLiteral("180"));
        dialog.commentEdit()->setText(QStringLiteral("a < b"));
        // Index 1 is Ice, since the list is sorted and Aqua comes first.
        dialog.clubList()->setCurrentIndex(1);
        QTest::mouseClick(dialog.maleButton(), Qt::LeftButton);
        QTest::keyClick(dialog.commentEdit(), Qt::Key_Return); // the default button is OK
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(t.messages.shown.isEmpty());
        // The male button gives Pohlavie 1.
        const reg::SubjectInfo expected { .Meno = u"Ôsmy",
            .Priezvisko = u"Two Words ",
            .Rok = 1980,
            .Mesiac = 5,
            .Den = 12,
            .Klub = u"Ice",
            .KG = 70,
            .CM = 180,
            .Komentar = u"a < b",
            .Pohlavie = 1 };
        QVERIFY(t.reg.currentSubject == expected);
        t.reg.saveSubject();
        // saveSubject names the folder family_given_year from the stored fields.
        QVERIFY(QFile::exists(
            t.directory.filePath(QStringLiteral("Two Words _Ôsmy_1980/subject.xml"))));
    }

    void okRefusesInvalidFields_data()
    {
        // Each row names a field, the text typed into it, and the one message that OK must show.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Weight takes integers from 0 to 200, height from 0 to 300 and the year any integer.
        // Empty text and decimal marks are refused, as are empty names and names holding a slash.
        QTest::newRow("empty weight") << "weight"
                                      << ""
                                      << "Please enter an integer between 0 and 200.";
        QTest::newRow("weight with a decimal point")
            << "weight"
            << "72.5"
            << "Please enter an integer between 0 and 200.";
        QTest::newRow("weight with a decimal comma")
            << "weight"
            << "72,5"
            << "Please enter an integer between 0 and 200.";
        QTest::newRow("weight out of range") << "weight"
                                             << "201"
                                             << "Please enter an integer between 0 and 200.";
        QTest::newRow("huge height") << "height"
                                     << "99999999999"
                                     << "Please enter an integer between 0 and 300.";
        QTest::newRow("empty year") << "year"
                                    << ""
                                    << "Please enter an integer.";
        QTest::newRow("no given name") << "given"
                                       << ""
                                       << "Given name is not specified";
        QTest::newRow("no family name") << "family"
                                        << ""
                                        << "Family name is not specified";
        QTest::newRow("slash in family name") << "family"
                                              << "../x"
                                              << "Family name must not contain /";
        QTest::newRow("slash in given name") << "given"
                                             << "a/b"
                                             << "Given name must not contain /";
    }

    void okRefusesInvalidFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestRegister t;
        KadrixDlg dialog(t.reg, t.messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Both names are filled first, so only the row's own field is at fault.
        dialog.givenNameEdit()->setText(QStringLiteral("G"));
        dialog.familyNameEdit()->setText(QStringLiteral("F"));
        const std::map<QString, QLineEdit*> fields { { "weight", dialog.weightEdit() },
            { "height", dialog.heightEdit() }, { "year", dialog.yearEdit() },
            { "given", dialog.givenNameEdit() }, { "family", dialog.familyNameEdit() } };
        // typed, so that the field's own filter has its say
        fields.at(field)->clear();
        QTest::keyClicks(fields.at(field), value);
        // The filter let every character through, so the refusal comes from the check done by OK
        // and not from typing.
        QCOMPARE(fields.at(field)->text(), value);
        dialog.okButton()->click();
        // Exactly one message is shown, the dialog stays open, and the register's subject stays
        // empty.
        QCOMPARE(t.messages.shown, QStringList { message });
        QVERIFY(dialog.isVisible());
        QVERIFY(t.reg.currentSubject == reg::SubjectInfo {});
        // Only number errors move focus to the field at fault.
        if (message.startsWith(QStringLiteral("Please enter an integer")))
            QCOMPARE(QApplication::focusWidget(), fields.at(field));
    }

    void addClub_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("listed");
        // ľad differs from ĽAD only in a letter outside A-Z and is taken as new. Ice matches ICE
        // by A-Z case alone and is refused. Listings stay sorted.
        QTest::newRow("new") << "ľad"
                             << "" << QStringList { "ICE", "ĽAD", "ľad" };
        QTest::newRow("empty") << ""
                               << "Club name is not specified" << QStringList { "ICE", "ĽAD" };
        QTest::newRow("A-Z case only")
            << "Ice"
            << "Club name already exists" << QStringList { "ICE", "ĽAD" };
    }

    void addClub()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QStringList, listed);
        TestRegister t;
        t.reg.clubNames = { u"ICE", u"ĽAD" };
        KadrixDlg dialog(t.reg, t.messages);
        dialog.newClubEdit()->setText(name);
        dialog.addClubButton()->click();
        // A refusal shows its one message; a success shows none.
        QCOMPARE(t.messages.shown, message.isEmpty() ? QStringList() : QStringList { message });
        QCOMPARE(entries(dialog.clubList()), listed);
        // a new club is the one selected, with a word that it was added
        QCOMPARE(dialog.clubList()->currentText(), message.isEmpty() ? name : QString());
        QCOMPARE(dialog.clubAddedLabel()->text(),
            message.isEmpty() ? QStringLiteral("Club added") : QString());
        // The typed name stays in the edit after Add club.
        QCOMPARE(dialog.newClubEdit()->text(), name);
        QTest::keyClicks(dialog.newClubEdit(), QStringLiteral("x")); // the next name
        // Typing the next name clears the Club added label.
        QCOMPARE(dialog.clubAddedLabel()->text(), QString());
        dialog.cancelButton()->click(); // the club stays in the file
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        t.reg.clubNames.clear();
        // The clubs were only in memory, so a club file exists and reads back only when Add wrote
        // it. It then holds the new club after the old ones.
        QCOMPARE(t.reg.readClubs(), message.isEmpty());
        if (message.isEmpty())
            QVERIFY(t.reg.clubNames == (std::vector<std::u16string> { u"ICE", u"ĽAD", u"ľad" }));
    }

    // A club list cut short is not written over by Add club: the dialog
    // says which file, where and why, and the file stays as it was.
    void addClubToADamagedListIsRefused()
    {
        TestRegister t;
        // The file ends inside the <klub> on its fourth line, so readClubs fails on it.
        const QByteArray cut = "<?xml version=\"1.0\"?>\n<kluby>\r\n<klub>Ice</klub>\r\n<klub>Le";
        QFile clubs(t.directory.filePath(QStringLiteral("kluby.xml")));
        QVERIFY(clubs.open(QIODevice::WriteOnly));
        clubs.write(cut);
        clubs.close();
        QVERIFY(!t.reg.readClubs());
        KadrixDlg dialog(t.reg, t.messages);
        dialog.newClubEdit()->setText(QStringLiteral("Aqua"));
        dialog.addClubButton()->click();
        // The message gives the full path, the line and the cause, and says that nothing was
        // changed.
        QCOMPARE(t.messages.shown,
            QStringList { t.directory.filePath(QStringLiteral("kluby.xml"))
                + QStringLiteral(" is damaged at line 4: <klub> is never closed (the file may be "
                                 "cut short). The file was left as it is; nothing was changed.") });
        // The list keeps the clubs read before the damage and gains no Aqua.
        QVERIFY(entries(dialog.clubList()).contains(QStringLiteral("Ice"))); // what it holds
        QVERIFY(!entries(dialog.clubList()).contains(QStringLiteral("Aqua")));
        QCOMPARE(dialog.clubAddedLabel()->text(), QString());
        QVERIFY(clubs.open(QIODevice::ReadOnly));
        // The file's bytes are exactly those written above.
        QCOMPARE(clubs.readAll(), cut);
    }

    // Another station added a club while the dialog was open: adding one
    // here lists both and selects the one added here.
    void addClubShowsTheClubsOtherStationsAdded()
    {
        TestRegister t;
        t.reg.clubNames = { u"Ice" };
        // The club file must exist on disk for the other station to read it.
        t.reg.writeClubs();
        KadrixDlg dialog(t.reg, t.messages);
        dialog.clubList()->setCurrentIndex(0);
        // A second register on the same folder adds Lev to the file after the dialog has opened.
        reg::test::OtherStation<RecordingMessages> other(t.reg);
        QVERIFY(other.reg.readClubs());
        QCOMPARE(other.reg.addClub(u"Lev"), reg::AddClubResult::Added);
        dialog.newClubEdit()->setText(QStringLiteral("Aqua"));
        // Adding here takes in the file's current clubs first, so Lev is kept and the list shows
        // all three sorted.
        dialog.addClubButton()->click();
        QCOMPARE(t.messages.shown, QStringList());
        QCOMPARE(entries(dialog.clubList()),
            (QStringList { QStringLiteral("Aqua"), QStringLiteral("Ice"), QStringLiteral("Lev") }));
        QCOMPARE(dialog.clubList()->currentText(), QStringLiteral("Aqua"));
        // The register keeps the file's order, with Aqua appended last.
        QVERIFY(t.reg.clubNames == (std::vector<std::u16string> { u"Ice", u"Lev", u"Aqua" }));
    }

    void pickUpSelectedLoadsAtOnce()
    {
        TestRegister t;
        t.reg.clubNames = { u"Ice", u"Aqua" };
        t.addSubject(skater(), false);
        t.addSubject({ .Meno = u"Given", .Priezvisko = u"Two Words", .Rok = 1980 }, false);
        KadrixDlg dialog(t.reg, t.messages);
        // With nothing selected, Pick up only shows a message.
        dialog.pickUpButton()->click();
        QCOMPARE(t.messages.shown, QStringList { QStringLiteral("Subject is not selected") });

        // The pick overwrites these edits, except the typed new club name, which stays.
        dialog.familyNameEdit()->setText(QStringLiteral("edited"));
        dialog.femaleButton()->setChecked(true);
        dialog.newClubEdit()->setText(QStringLiteral("typed"));
        dialog.searchList()->setCurrentIndex(
            dialog.searchList()->findText(QStringLiteral("Skúška Ôsmy 1980")));
        // Picking loads the subject at once into the register and into every subject field.
        dialog.pickUpButton()->click();
        QVERIFY(t.reg.currentSubject == skater());
        QVERIFY(t.reg.subjectValid);
        QCOMPARE(dialog.familyNameEdit()->text(), QStringLiteral("Skúška"));
        QVERIFY(dialog.maleButton()->isChecked());
        QCOMPARE(dialog.clubList()->currentText(), QStringLiteral("Ice"));
        QCOMPARE(dialog.newClubEdit()->text(), QStringLiteral("typed"));

        // A family name with a blank: the entry keeps its folder name.
        t.messages.shown.clear();
        // The entry shows blank-separated text but loads the folder Two Words_Given_1980, with
        // underscores only between the parts.
        dialog.searchList()->setCurrentIndex(
            dialog.searchList()->findText(QStringLiteral("Two Words Given 1980")));
        dialog.pickUpButton()->click();
        QVERIFY(t.messages.shown.isEmpty());
        QVERIFY(t.reg.subjectValid);
        QCOMPARE(t.reg.loadedDirectory, u"Two Words_Given_1980");
        QCOMPARE(dialog.familyNameEdit()->text(), QStringLiteral("Two Words"));
    }

    void familyNameWithABlankIsPickedAgain()
    {
        TestRegister t;
        // Listed first and shown with the same text.
        t.addSubject({ .Meno = u"Jan", .Priezvisko = u"Van_Dyke", .Rok = 1980, .KG = 90 }, false);
        {
            // OK stores Van Dyke with 70 kg. Its folder Van Dyke_Jan_1980 is shown with the same
            // text as Van_Dyke_Jan_1980.
            KadrixDlg dialog(t.reg, t.messages);
            dialog.givenNameEdit()->setText(QStringLiteral("Jan"));
            dialog.familyNameEdit()->setText(QStringLiteral("Van Dyke"));
            dialog.yearEdit()->setText(QStringLiteral("1980"));
            dialog.weightEdit()->setText(QStringLiteral("70"));
            dialog.okButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // Writes the typed subject to its own folder.
        QCOMPARE(t.reg.saveSubject(), reg::SaveResult::Saved);
        t.reg.currentSubject.KG = 0; // shows whether the pick loads the file
        KadrixDlg dialog(t.reg, t.messages);
        QCOMPARE(dialog.searchList()->currentText(), QStringLiteral("Van Dyke Jan 1980"));
        // Pick up must load the Van Dyke folder, not the Van_Dyke one with 90 kg, and restore 70
        // both in the register and in the weight field.
        dialog.pickUpButton()->click();
        QVERIFY(t.messages.shown.isEmpty());
        QVERIFY(t.reg.subjectValid);
        QCOMPARE(t.reg.loadedDirectory, u"Van Dyke_Jan_1980");
        QCOMPARE(t.reg.currentSubject.KG, 70);
        QCOMPARE(dialog.weightEdit()->text(), QStringLiteral("70"));
    }
};

#include "KadrixDlgTest.moc"

int runKadrixDlgTest(int argc, char** argv)
{
    KadrixDlgTest test;
    return QTest::qExec(&test, argc, argv);
}
