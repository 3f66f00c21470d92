/*
 * Checks CSubjectDlg against a SubjectDetails that it edits in place and a ScriptedPrompts that
 * collects its messages. The dialog opens with the held values and focus on the name, and OK
 * copies every field back. A field out of range keeps the dialog open with one message, focus on
 * that field and the details untouched. Fields and sex buttons are reached through field() and
 * sexButton() by their id constants.
 */
#include "support/ScriptedPrompts.h"

#include "app/SubjectDlg.h"

#include "core/SubjectDetails.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace qv::app;

class SubjectDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Fields show the held numbers as text, and sex 1 checks the male button.
    void opensWithTheHeldSubject()
    {
        qv::core::SubjectDetails details { "Held Name", 1, 31, 182, 77, "a", "b", "c" };
        ScriptedPrompts prompts;
        CSubjectDlg dialog(details, prompts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Subject dialog"));
        QCOMPARE(QApplication::focusWidget(), dialog.field(CSubjectDlg::kNameId));
        QCOMPARE(dialog.field(CSubjectDlg::kNameId)->text(), QStringLiteral("Held Name"));
        QCOMPARE(dialog.field(CSubjectDlg::kAgeId)->text(), QStringLiteral("31"));
        QCOMPARE(dialog.field(CSubjectDlg::kWeightId)->text(), QStringLiteral("77"));
        QCOMPARE(dialog.field(CSubjectDlg::kHeightId)->text(), QStringLiteral("182"));
        QCOMPARE(dialog.field(CSubjectDlg::kComment3Id)->text(), QStringLiteral("c"));
        QVERIFY(dialog.sexButton(CSubjectDlg::kMaleId)->isChecked());

        // A sex of -1 leaves both buttons unchecked.
        details.sex = -1;
        CSubjectDlg none(details, prompts);
        QVERIFY(!none.sexButton(CSubjectDlg::kFemaleId)->isChecked());
        QVERIFY(!none.sexButton(CSubjectDlg::kMaleId)->isChecked());
    }

    // Every value sits exactly on its limit (age 130, weight 200, height 300 and a 66-character
    // comment), so the limits are inclusive. The checked female button stores sex 0, and the
    // untouched third comment stays empty.
    void okCopiesEveryField()
    {
        qv::core::SubjectDetails details;
        ScriptedPrompts prompts;
        CSubjectDlg dialog(details, prompts);
        // Non-ASCII letters must survive the round trip into the std::string name.
        dialog.field(CSubjectDlg::kNameId)->setText(QStringLiteral("Ôsmy Skúška"));
        dialog.field(CSubjectDlg::kAgeId)->setText(QStringLiteral("130"));
        dialog.field(CSubjectDlg::kWeightId)->setText(QStringLiteral("200"));
        dialog.field(CSubjectDlg::kHeightId)->setText(QStringLiteral("300"));
        dialog.field(CSubjectDlg::kComment1Id)->setText(QString(66, u'x'));
        dialog.field(CSubjectDlg::kComment2Id)->setText(QStringLiteral("two"));
        dialog.sexButton(CSubjectDlg::kFemaleId)->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(details,
            (qv::core::SubjectDetails {
                "Ôsmy Skúška", 0, 130, 300, 200, std::string(66, 'x'), "two", "" }));
        // Valid input raises no message.
        QCOMPARE(prompts.messages, QStringList());
    }

    // Each row either sits one past a limit (131, 201, 301 or 67 characters) or leaves an integer
    // field empty, and names the message it must raise.
    void invalidFieldsKeepTheDialogOpen_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Filled with the field's bounds; e.g. arg(0).arg(130) gives "between 0 and 130".
        const QString range = QStringLiteral("Please enter an integer between %1 and %2.");
        QTest::newRow("age 131") << CSubjectDlg::kAgeId << QStringLiteral("131")
                                 << range.arg(0).arg(130);
        QTest::newRow("weight 201")
            << CSubjectDlg::kWeightId << QStringLiteral("201") << range.arg(0).arg(200);
        QTest::newRow("height 301")
            << CSubjectDlg::kHeightId << QStringLiteral("301") << range.arg(0).arg(300);
        QTest::newRow("empty age")
            << CSubjectDlg::kAgeId << QString() << QStringLiteral("Please enter an integer.");
        QTest::newRow("long name") << CSubjectDlg::kNameId << QString(67, u'n')
                                   << QStringLiteral("Please enter no more than 66 characters.");
        QTest::newRow("long comment") << CSubjectDlg::kComment3Id << QString(67, u'c')
                                      << QStringLiteral("Please enter no more than 66 characters.");
    }

    void invalidFieldsKeepTheDialogOpen()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, message);
        qv::core::SubjectDetails details { "Kept", 1, 20, 170, 60, "", "", "" };
        // Kept to show that a rejected OK writes nothing back.
        const qv::core::SubjectDetails before = details;
        ScriptedPrompts prompts;
        CSubjectDlg dialog(details, prompts);
        dialog.show();
        // Focus is checked below, so the dialog must be active first.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.field(id)->setText(text);
        dialog.accept();
        // accept() with a bad field does not close the dialog.
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompts.messages, QStringList { message });
        // Focus moves to the offending field.
        QCOMPARE(QApplication::focusWidget(), dialog.field(id));
        QCOMPARE(details, before);
    }
};

QTEST_MAIN(SubjectDlgTest)
#include "SubjectDlgTest.moc"
