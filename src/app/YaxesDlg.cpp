/*
 * Edits the minimum, maximum and step of the axis for each of three quantities in a three-by-three
 * grid of line edits. Row q and column c share the index q × 3 + c in both fields_ and kIds, so
 * field() finds an edit by the position of its id. accept parses all nine fields before writing
 * any of them, so a single bad field leaves the settings unchanged.
 */
#include "YaxesDlg.h"

#include "OperatorPrompts.h"

#include "core/GraphSettings.h"
#include "render/GraphStyle.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qv::app {

namespace {

constexpr std::array<int, 9> kIds { 1002, 1003, 1004, 1017, 1018, 1019, 1020, 1021, 1022 };

// The window system's text for a field that does not hold an integer.
const char* const kParseIntMessage = "Please enter an integer.";

} // namespace

CYaxesDlg::CYaxesDlg(core::GraphSettings& settings, OperatorPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
    , prompts_(prompts)
{
    setWindowTitle(QStringLiteral("Y-axes settings & Graph options"));
    auto* grid = new QGridLayout(this);
    // Column headings sit in row 0 from column 1 on; column 0 holds the quantity titles.
    const char* headings[] = { "MIN", "MAX", "STEP" };
    for (int c = 0; c < 3; ++c)
        grid->addWidget(
            new QLabel(QString::fromLatin1(headings[c]), this), 0, c + 1, Qt::AlignCenter);
    auto* digits
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (int q = 0; q < 3; ++q) {
        grid->addWidget(new QLabel(render::quantityTitle(q), this), q + 1, 0);
        const int32_t values[] = { settings.axisMin[std::size_t(q)],
            settings.axisMax[std::size_t(q)], settings.axisStep[std::size_t(q)] };
        for (int c = 0; c < 3; ++c) {
            auto* edit = new QLineEdit(QString::number(values[c]), this);
            edit->setAlignment(Qt::AlignCenter);
            // The object name is the control id as text: quantity 1's STEP has index 5 and gets
            // 1018.
            edit->setObjectName(QString::number(kIds[std::size_t(q * 3 + c)]));
            // The digit validator still allows empty text, which accept rejects.
            if (c > 0) // MIN takes any text, so a minus sign can be typed
                edit->setValidator(digits);
            grid->addWidget(edit, q + 1, c + 1);
            fields_[std::size_t(q * 3 + c)] = edit;
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CYaxesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CYaxesDlg::reject);
    grid->addWidget(buttons, 4, 0, 1, 4);
}

QLineEdit* CYaxesDlg::field(int id) const
{
    for (std::size_t i = 0; i < kIds.size(); ++i)
        if (kIds[i] == id)
            return fields_[i];
    // An id not in the table gives a null pointer.
    return nullptr;
}

void CYaxesDlg::accept()
{
    std::array<int32_t, 9> values {};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        bool ok = false;
        // Surrounding blanks are trimmed before the base-10 parse: " -5 " gives −5, while empty
        // text fails.
        values[i] = fields_[i]->text().trimmed().toInt(&ok, 10);
        // The first field that fails is focused with its text selected, and the dialog stays open
        // without writing any settings.
        if (!ok) {
            prompts_.message(QString::fromLatin1(kParseIntMessage));
            fields_[i]->setFocus();
            fields_[i]->selectAll();
            return;
        }
    }
    for (std::size_t q = 0; q < 3; ++q) {
        settings_.axisMin[q] = values[q * 3];
        settings_.axisMax[q] = values[q * 3 + 1];
        settings_.axisStep[q] = values[q * 3 + 2];
    }
    QDialog::accept();
}

} // namespace qv::app
