/*
 * Builds the load dialog at a fixed size, fills its list with the subjects that have data of this
 * application, and preselects the current subject. Every way out ends through done() with one of
 * the class's codes: 11 after loading the chosen subject, 12 for old data, 2 on Cancel or Escape,
 * and 1 on Enter outside a button.
 */
#include "dialogs/nLoadDlg.h"

#include "dialogs/DialogUnits.h"
#include "dialogs/ListBoxes.h"
#include "dialogs/QtText.h"
#include "xml/XmlText.h"

#include <QGroupBox>
#include <QKeyEvent>

namespace kadrix::dialogs {

nLoadDlg::nLoadDlg(reg::Register& reg, reg::Messages& messages, QWidget* parent)
    : QDialog(parent)
    , reg_(reg)
    , messages_(messages)
{
    setWindowTitle(QStringLiteral("Load Dialog"));
    setModal(true);
    const DialogUnits du(font());
    setFixedSize(du.size(257, 182));

    auto* group = new QGroupBox(QStringLiteral("Subject selection"), this);
    group->setGeometry(du.rect(13, 7, 220, 76));
    subjectList_ = new QComboBox(this);
    du.place(subjectList_, 25, 24, 175, 159);
    loadSubjectDataButton_ = new QPushButton(QStringLiteral("Load subject data"), this);
    du.place(loadSubjectDataButton_, 33, 48, 85, 18);
    loadOldDataButton_ = new QPushButton(QStringLiteral("Load old data"), this);
    du.place(loadOldDataButton_, 31, 100, 89, 18);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    du.place(cancelButton_, 90, 161, 50, 14);
    // Lowering the group box keeps it behind the list and buttons that lie inside its frame.
    group->lower();
    // There is no OK button: Enter is handled in keyPressEvent.
    for (QPushButton* button : { loadSubjectDataButton_, loadOldDataButton_, cancelButton_ })
        button->setAutoDefault(false);

    connect(loadSubjectDataButton_, &QPushButton::clicked, this, &nLoadDlg::loadSubjectData);
    connect(loadOldDataButton_, &QPushButton::clicked, this, [this] { done(loadOldDataCode); });
    connect(cancelButton_, &QPushButton::clicked, this, &nLoadDlg::reject);

    // Only subjects with data of this application are offered.
    std::vector<std::u16string> subjects;
    for (size_t i = 0; i < reg_.subjectNames.size(); ++i) {
        // applicationDataFlags is read with the same index as subjectNames.
        if (reg_.applicationDataFlags[i] != 0)
            subjects.push_back(reg_.subjectNames[i]);
    }
    fillSortedSubjects(subjectList_, subjects, reg_.ansiCodePage);
    if (reg_.subjectValid) {
        const reg::SubjectInfo& s = reg_.currentSubject;
        // The current subject's folder is tried first; the text of surname, given name and birth
        // year is the fallback match.
        selectSubject(subjectList_, reg_.subjectDirectory(),
            qText(s.Priezvisko + u" " + s.Meno + u" " + xml::decimalText(s.Rok)));
        subjectList_->setFocus();
    }
}

void nLoadDlg::loadSubjectData()
{
    // The list starts with nothing selected, so pressing the button before a choice shows the
    // message and keeps the dialog open.
    if (subjectList_->currentIndex() < 0) {
        messages_.show(u"Subject is not selected");
        return;
    }
    reg_.loadSubject(selectedSubject(subjectList_));
    done(loadSubjectDataCode);
}

void nLoadDlg::reject()
{
    // Escape, the Cancel button and closing the window all end here with 2 instead of QDialog's
    // Rejected.
    done(cancelCode);
}

void nLoadDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter pushes a focused button, anywhere else it ends the dialog
        // like the OK it does not show.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            done(enterCode);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kadrix::dialogs
