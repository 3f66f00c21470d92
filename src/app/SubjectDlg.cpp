/*
 * A dialog that edits subject details in place. The constructor lays out the edits and two radio
 * buttons and fills them from the referenced details. accept checks each field in order and writes
 * them all back only if every check passes. A failed check shows a message through the operator
 * prompts, focuses and selects the bad edit, and leaves the dialog open. Each widget's object name
 * is its control id as text, so tests can find it.
 */
#include "SubjectDlg.h"

#include "OperatorPrompts.h"

#include "core/SubjectDetails.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <optional>

namespace qv::app {

namespace {

// The longest text accepted for the name and each comment, counted in QString UTF-16 units.
constexpr int kMaxTextLength = 66;

struct Range {
    int32_t min;
    int32_t max;
};

// Bounds are inclusive: 130 passes as an age, and 131 is refused.
constexpr Range kAgeRange { 0, 130 };
constexpr Range kWeightRange { 0, 200 };
constexpr Range kHeightRange { 0, 300 };

void refuse(QLineEdit* edit, OperatorPrompts& prompts, const QString& message)
{
    prompts.message(message);
    edit->setFocus();
    edit->selectAll();
}

std::optional<std::string> validatedText(QLineEdit* edit, OperatorPrompts& prompts)
{
    if (edit->text().size() > kMaxTextLength) {
        refuse(edit, prompts,
            QStringLiteral("Please enter no more than %1 characters.").arg(kMaxTextLength));
        return std::nullopt;
    }
    return edit->text().toStdString();
}

std::optional<int32_t> validatedNumber(QLineEdit* edit, Range range, OperatorPrompts& prompts)
{
    bool ok = false;
    // The text is trimmed and read in base 10, so " 42 " gives 42, while an empty field fails the
    // parse and asks for an integer.
    const int value = edit->text().trimmed().toInt(&ok, 10);
    if (!ok) {
        refuse(edit, prompts, QStringLiteral("Please enter an integer."));
        return std::nullopt;
    }
    if (value < range.min || value > range.max) {
        refuse(edit, prompts,
            QStringLiteral("Please enter an integer between %1 and %2.")
                .arg(range.min)
                .arg(range.max));
        return std::nullopt;
    }
    return value;
}

} // namespace

CSubjectDlg::CSubjectDlg(core::SubjectDetails& details, OperatorPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , details_(details)
    , prompts_(prompts)
{
    setWindowTitle(QStringLiteral("Subject dialog"));
    auto* grid = new QGridLayout(this);
    // Digits only, so no minus sign can be typed. The range check still catches large values, such
    // as 999 for a weight.
    auto* digits
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // A caption above its edit; numbers take digits only, comments span
    // the dialog's width.
    auto addEdit
        = [&](const QString& caption, int id, int row, int column, bool numeric, int columns = 1) {
              auto* edit = new QLineEdit(this);
              // field() and sexButton() look the widget up by this name with findChild.
              edit->setObjectName(QString::number(id));
              if (numeric)
                  edit->setValidator(digits);
              grid->addWidget(new QLabel(caption, this), row, column);
              // The edit sits one row below its caption, so each field uses two grid rows; that is
              // why the rows below step by 2.
              grid->addWidget(edit, row + 1, column, 1, columns);
              return edit;
          };
    name_ = addEdit(QStringLiteral("Name"), kNameId, 0, 0, false);

    auto* sex = new QGroupBox(QStringLiteral("Sex"), this);
    auto* sexLayout = new QHBoxLayout(sex);
    female_ = new QRadioButton(QStringLiteral("female"), sex);
    female_->setObjectName(QString::number(kFemaleId));
    male_ = new QRadioButton(QStringLiteral("male"), sex);
    male_->setObjectName(QString::number(kMaleId));
    sexLayout->addWidget(female_);
    sexLayout->addWidget(male_);
    auto* sexGroup = new QButtonGroup(this);
    // Ids 0 and 1 match the sex codes read and written below.
    sexGroup->addButton(female_, 0);
    sexGroup->addButton(male_, 1);
    // The sex box spans two rows beside the name's caption and edit.
    grid->addWidget(sex, 0, 1, 2, 1);

    age_ = addEdit(QStringLiteral("Age"), kAgeId, 2, 0, true);
    weight_ = addEdit(QStringLiteral("Weight"), kWeightId, 2, 1, true);
    height_ = addEdit(QStringLiteral("Height"), kHeightId, 4, 0, true);
    comment1_ = addEdit(QStringLiteral("Comment 1"), kComment1Id, 6, 0, false, 2);
    comment2_ = addEdit(QStringLiteral("Comment 2"), kComment2Id, 8, 0, false, 2);
    comment3_ = addEdit(QStringLiteral("Comment 3"), kComment3Id, 10, 0, false, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSubjectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSubjectDlg::reject);
    grid->addWidget(buttons, 12, 0, 1, 2);

    name_->setText(QString::fromStdString(details.name));
    // Numbers are shown as stored, so an unset zero appears as 0 rather than as an empty field.
    age_->setText(QString::number(details.age));
    weight_->setText(QString::number(details.weight));
    height_->setText(QString::number(details.height));
    comment1_->setText(QString::fromStdString(details.comment1));
    comment2_->setText(QString::fromStdString(details.comment2));
    comment3_->setText(QString::fromStdString(details.comment3));
    // Any other sex code leaves both buttons unchecked.
    if (details.sex == 0)
        female_->setChecked(true);
    else if (details.sex == 1)
        male_->setChecked(true);
    name_->setFocus();
}

QLineEdit* CSubjectDlg::field(int id) const
{
    return findChild<QLineEdit*>(QString::number(id));
}

QRadioButton* CSubjectDlg::sexButton(int id) const
{
    return findChild<QRadioButton*>(QString::number(id));
}

void CSubjectDlg::accept()
{
    const auto name = validatedText(name_, prompts_);
    if (!name)
        return;
    // With neither button checked the result is -1; the choice itself is not validated.
    const int32_t sex = female_->isChecked() ? 0 : male_->isChecked() ? 1 : -1;
    // Checks run in screen order and stop at the first failure, so each press of OK shows at most
    // one message.
    const auto age = validatedNumber(age_, kAgeRange, prompts_);
    if (!age)
        return;
    const auto weight = validatedNumber(weight_, kWeightRange, prompts_);
    if (!weight)
        return;
    const auto height = validatedNumber(height_, kHeightRange, prompts_);
    if (!height)
        return;
    const auto comment1 = validatedText(comment1_, prompts_);
    if (!comment1)
        return;
    const auto comment2 = validatedText(comment2_, prompts_);
    if (!comment2)
        return;
    const auto comment3 = validatedText(comment3_, prompts_);
    if (!comment3)
        return;
    // This is reached only when every field passed, so a refused or cancelled dialog leaves
    // details unchanged.
    details_ = { *name, sex, *age, *height, *weight, *comment1, *comment2, *comment3 };
    QDialog::accept();
}

} // namespace qv::app
