/*
 * Shows the unit's live force and speed in a window-modal dialog. The constructor opens the live
 * check, shows the texts once and starts a timer that calls refresh at the check's tick interval.
 * Each refresh advances the check, copies its two texts into read-only fields, and tells the
 * operator when the tick reports the unit gone. done stops the timer before it closes the check.
 */
#include "CheckDlg.h"

#include "OperatorPrompts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace qv::app {

CCheckDlg::CCheckDlg(
    core::Workspace& workspace, link::UnitLink& link, OperatorPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , prompts_(prompts)
    , check_(workspace, link)
{
    setWindowTitle(QStringLiteral("Check dialog"));
    // modal to the main window only: the simulated unit's panel stays usable
    setWindowModality(Qt::WindowModal);
    auto* grid = new QGridLayout(this);
    auto addField = [this, grid](int row, const QString& caption, int id) {
        auto* edit = new QLineEdit(this);
        // The object name is the control id, so findControl and field reach the same edit.
        edit->setObjectName(QString::number(id));
        edit->setReadOnly(true);
        // the texts are printf-aligned: keep their columns
        edit->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    force_ = addField(0, QStringLiteral("Actual force (kp): "), kForceId);
    speed_ = addField(1, QStringLiteral("Speed (km/h)"), kSpeedId);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 2, 0, 1, 2);

    // A failed open only brings a message; the dialog still opens and the timer still runs.
    if (!check_.open())
        prompts_.message(QString::fromLatin1(procedures::kCommunicationError));
    refresh();
    timer_.setInterval(procedures::LiveCheck::kTickMs);
    connect(&timer_, &QTimer::timeout, this, &CCheckDlg::refresh);
    timer_.start();
}

CCheckDlg::~CCheckDlg() = default;

QLineEdit* CCheckDlg::field(int id) const
{
    return id == kForceId ? force_ : id == kSpeedId ? speed_ : nullptr;
}

void CCheckDlg::refresh()
{
    const bool unitGone = check_.tick();
    force_->setText(QString::fromStdString(check_.forceText()));
    speed_->setText(QString::fromStdString(check_.speedText()));
    if (unitGone)
        prompts_.message(QString::fromLatin1(procedures::kCommunicationError));
}

void CCheckDlg::done(int result)
{
    // OK, Escape and the close box all end here
    timer_.stop();
    // The timer is stopped first, so no refresh ticks a closed check.
    check_.close();
    QDialog::done(result);
}

} // namespace qv::app
