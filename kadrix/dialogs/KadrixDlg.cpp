/*
 * Edits one subject of the register in a fixed-size modal dialog laid out in dialog units. It
 * covers names, birth date, sex, weight, height, comment and club, and can also add a club or pick
 * up a listed subject. Values move between the members and the controls only through exchange:
 * false writes the members into the controls, true reads and validates them, stopping at the first
 * bad number. The constructor seeds the members from reg_.currentSubject, accept validates them
 * and writes them back there, and addClub and pickUpSelected refresh lists and values without
 * closing the dialog.
 */
#include "dialogs/KadrixDlg.h"

#include "dialogs/DialogUnits.h"
#include "dialogs/IntegerField.h"
#include "dialogs/ListBoxes.h"
#include "dialogs/QtText.h"
#include "register/SubjectNames.h"

#include "kadrix/SubjectRanges.h"

#include <QGroupBox>
#include <QLabel>

namespace kadrix::dialogs {

namespace {

// Only weight and height are checked against a range; the date fields take any 32-bit integer.
constexpr std::pair<int32_t, int32_t> kWeightRange { weightRange.lowest, weightRange.highest };
constexpr std::pair<int32_t, int32_t> kHeightRange { heightRange.lowest, heightRange.highest };

} // namespace

KadrixDlg::KadrixDlg(reg::Register& reg, reg::Messages& messages, QWidget* parent)
    : QDialog(parent)
    , reg_(reg)
    , messages_(messages)
{
    setWindowTitle(QStringLiteral("Subject Dialog"));
    setModal(true);
    buildControls();

    fillClubs();
    fillSortedSubjects(searchList_, reg_.subjectNames, reg_.ansiCodePage);

    const reg::SubjectInfo& s = reg_.currentSubject;
    // A subject taken from a measurement supplies weight, height, sex, names and comment, but not
    // its birth date or club. A valid register subject below overrides all of these.
    if (reg_.fromMeasurement) {
        weight = s.KG;
        height = s.CM;
        sex = s.Pohlavie;
        givenName = qText(s.Meno);
        familyName = qText(s.Priezvisko);
        comment = qText(s.Komentar);
        givenNameEdit_->setFocus();
    }
    if (reg_.subjectValid) {
        selectClub(qText(s.Klub));
        takeValuesFromCurrentSubject();
        // The search key is built after takeValuesFromCurrentSubject, so year already holds the
        // subject's birth year.
        selectSubject(searchList_, reg_.subjectDirectory(),
            familyName + u' ' + givenName + u' ' + QString::number(year));
        searchList_->setFocus();
    }
    // Runs after both branches, so the controls show whatever the members ended up holding.
    exchange(false);
}

void KadrixDlg::buildControls()
{
    const DialogUnits du(font());
    setFixedSize(du.size(339, 236));

    // Created in the designed tab order.
    givenNameEdit_ = new QLineEdit(this);
    du.place(givenNameEdit_, 80, 17, 111, 12);
    familyNameEdit_ = new QLineEdit(this);
    du.place(familyNameEdit_, 80, 32, 111, 12);
    dayEdit_ = makeIntegerEdit(this);
    du.place(dayEdit_, 80, 57, 22, 12);
    monthEdit_ = makeIntegerEdit(this);
    du.place(monthEdit_, 113, 57, 25, 12);
    yearEdit_ = makeIntegerEdit(this);
    du.place(yearEdit_, 150, 57, 40, 12);
    clubList_ = new QComboBox(this);
    // The height of 65 units includes the dropped list; place gives the closed box only its hint
    // height.
    du.place(clubList_, 79, 82, 111, 65);
    newClubEdit_ = new QLineEdit(this);
    du.place(newClubEdit_, 213, 90, 111, 12);
    weightEdit_ = makeIntegerEdit(this);
    du.place(weightEdit_, 80, 108, 40, 12);
    heightEdit_ = makeIntegerEdit(this);
    du.place(heightEdit_, 80, 123, 40, 12);
    commentEdit_ = new QLineEdit(this);
    du.place(commentEdit_, 80, 138, 211, 12);
    searchList_ = new QComboBox(this);
    du.place(searchList_, 25, 171, 175, 159);
    pickUpButton_ = new QPushButton(QStringLiteral("Pick up selected"), this);
    du.place(pickUpButton_, 216, 170, 73, 13);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setDefault(true);
    du.place(okButton_, 7, 215, 50, 14);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    du.place(cancelButton_, 282, 215, 50, 14);
    addClubButton_ = new QPushButton(QStringLiteral("Add club"), this);
    du.place(addClubButton_, 230, 107, 73, 13);
    // below the club group, above the comment
    clubAddedLabel_ = new QLabel(this);
    du.place(clubAddedLabel_, 207, 127, 125, 8);
    femaleButton_ = new QRadioButton(QStringLiteral("female"), this);
    // placeLabel widens the radio button to its hint, so its text is never clipped.
    du.placeLabel(femaleButton_, 207, 60, 37, 10);
    maleButton_ = new QRadioButton(QStringLiteral("male"), this);
    du.placeLabel(maleButton_, 259, 60, 31, 10);
    sexGroup_ = new QButtonGroup(this);
    // The button ids are the sex values that exchange reads with checkedId and writes back.
    sexGroup_->addButton(femaleButton_, 0);
    sexGroup_->addButton(maleButton_, 1);

    struct Label {
        const char* text;
        int x, y, width, height;
        bool rightAligned;
    };
    const Label labels[] = {
        { "Given name", 37, 18, 38, 8, true },
        { "Family name", 35, 32, 40, 8, true },
        { "Birth", 60, 58, 15, 8, true },
        { "Day", 80, 48, 14, 8, false },
        { "Month", 113, 48, 21, 8, false },
        { "Year", 150, 48, 14, 8, false },
        { "Club", 61, 83, 14, 8, true },
        { "Weight (kg)", 37, 110, 38, 8, true },
        { "Height (cm)", 38, 125, 38, 8, true },
        { "Comment", 44, 140, 31, 8, true },
    };
    for (const Label& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l.text), this);
        du.placeLabel(label, l.x, l.y, l.width, l.height, l.rightAligned);
        // Lowered labels stay under the controls, so a label grown to its hint cannot cover an
        // edit.
        label->lower();
    }
    struct Group {
        const char* title;
        int x, y, width, height;
    };
    const Group groups[] = {
        { "Adding club into directory", 205, 80, 127, 45 },
        { "Search for subject", 13, 154, 284, 38 },
        { "Sex", 200, 49, 132, 24 },
    };
    for (const Group& g : groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
        box->setGeometry(du.rect(g.x, g.y, g.width, g.height));
        box->lower(); // a frame around controls, never over them
    }

    connect(okButton_, &QPushButton::clicked, this, &KadrixDlg::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &KadrixDlg::reject);
    connect(addClubButton_, &QPushButton::clicked, this, &KadrixDlg::addClub);
    // Typing a new club name clears any earlier "Club added" note.
    connect(newClubEdit_, &QLineEdit::textEdited, clubAddedLabel_, &QLabel::clear);
    connect(pickUpButton_, &QPushButton::clicked, this, &KadrixDlg::pickUpSelected);
}

void KadrixDlg::fillClubs()
{
    QStringList clubs;
    for (const std::u16string& club : reg_.clubNames)
        clubs << qText(club);
    fillSorted(clubList_, clubs);
}

void KadrixDlg::selectClub(const QString& club)
{
    // Only the subject's own club: OK stores the selected entry, so a
    // near match or a stale selection would move the subject to another club.
    clubList_->setCurrentIndex(club.isEmpty()
            ? -1
            : clubList_->findText(club, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void KadrixDlg::takeValuesFromCurrentSubject()
{
    const reg::SubjectInfo& s = reg_.currentSubject;
    weight = s.KG;
    height = s.CM;
    sex = s.Pohlavie;
    givenName = qText(s.Meno);
    familyName = qText(s.Priezvisko);
    comment = qText(s.Komentar);
    year = s.Rok;
    month = s.Mesiac;
    day = s.Den;
}

bool KadrixDlg::exchangeInteger(QLineEdit* edit, int32_t& value, bool fromControls,
    std::optional<std::pair<int32_t, int32_t>> range)
{
    // Filling controls applies no range check; only reading back validates.
    if (!fromControls) {
        edit->setText(QString::number(value));
        return true;
    }
    const std::optional<int32_t> read = integerIn(edit->text());
    // Example: "0075" reads as 75, while "7,5" passes the validator but fails integerIn, giving
    // the message without a range.
    if (!read || (range && (*read < range->first || *read > range->second))) {
        messages_.show(range ? QStringLiteral("Please enter an integer between %1 and %2.")
                                   .arg(range->first)
                                   .arg(range->second)
                                   .toStdU16String()
                             : std::u16string(u"Please enter an integer."));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = *read;
    return true;
}

bool KadrixDlg::exchange(bool fromControls)
{
    const auto text = [fromControls](QLineEdit* edit, QString& value) {
        if (fromControls)
            value = edit->text();
        else
            edit->setText(value);
    };
    // Weight and height are checked first, then the dates. A failure returns at once, leaving
    // members read before it already updated and focus on the bad edit.
    if (!exchangeInteger(weightEdit_, weight, fromControls, kWeightRange)
        || !exchangeInteger(heightEdit_, height, fromControls, kHeightRange))
        return false;
    text(givenNameEdit_, givenName);
    text(familyNameEdit_, familyName);
    text(commentEdit_, comment);
    if (!exchangeInteger(dayEdit_, day, fromControls)
        || !exchangeInteger(monthEdit_, month, fromControls)
        || !exchangeInteger(yearEdit_, year, fromControls))
        return false;
    text(newClubEdit_, newClubName);
    if (fromControls) {
        // checkedId gives -1 when neither button is checked, and that value is stored.
        sex = sexGroup_->checkedId();
    } else {
        // No button for any other value: an exclusive group cannot clear.
        sexGroup_->setExclusive(false);
        femaleButton_->setChecked(sex == 0);
        maleButton_->setChecked(sex == 1);
        sexGroup_->setExclusive(true);
    }
    return true;
}

void KadrixDlg::accept()
{
    if (!exchange(true))
        return;
    // Names are checked only after every number passed; a refusal shows its message and keeps the
    // dialog open.
    const std::u16string refusal
        = reg::namesRefusal(registerText(givenName), registerText(familyName));
    if (!refusal.empty()) {
        messages_.show(refusal);
        return;
    }
    reg::SubjectInfo& s = reg_.currentSubject;
    s.KG = weight;
    s.CM = height;
    s.Meno = registerText(givenName);
    s.Priezvisko = registerText(familyName);
    s.Den = day;
    s.Mesiac = month;
    s.Rok = year;
    s.Komentar = registerText(comment);
    s.Pohlavie = sex;
    // With no club selected, the subject keeps its previous club.
    if (clubList_->currentIndex() >= 0)
        s.Klub = registerText(clubList_->currentText());
    QDialog::accept();
}

void KadrixDlg::addClub()
{
    const QString name = newClubEdit_->text();
    clubAddedLabel_->clear();
    bool added = false;
    switch (reg_.addClub(registerText(name))) {
    case reg::AddClubResult::EmptyName:
        messages_.show(u"Club name is not specified");
        break;
    case reg::AddClubResult::AlreadyExists:
        messages_.show(u"Club name already exists");
        break;
    case reg::AddClubResult::Added:
        // the operator added it for this subject
        added = true;
        clubAddedLabel_->setText(QStringLiteral("Club added"));
        break;
    case reg::AddClubResult::NotAdded:
        break;
    }
    // The list as written, with the clubs other stations added meanwhile;
    // the selection stays, or moves to the club just added.
    QString selected = clubList_->currentIndex() >= 0 ? clubList_->currentText() : QString();
    if (added)
        selected = name;
    fillClubs();
    selectClub(selected);
}

void KadrixDlg::pickUpSelected()
{
    if (searchList_->currentIndex() < 0) {
        messages_.show(u"Subject is not selected");
        return;
    }
    reg_.loadSubject(selectedSubject(searchList_));
    selectClub(qText(reg_.currentSubject.Klub));
    takeValuesFromCurrentSubject();
    // exchange(false) rewrites every control from the members, so the club name being typed is
    // copied into newClubName first.
    newClubName = newClubEdit_->text(); // a club name being typed stays
    exchange(false);
}

} // namespace kadrix::dialogs
