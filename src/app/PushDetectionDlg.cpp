/*
 * Holds the push-detection settings dialog and the code that keeps those settings in QSettings.
 * The constructor builds one box per setting from a PushDetectionSettings value, and settings()
 * reads the boxes back into a new value. accept() refuses a leave level above the enter level.
 * storedPushDetection reads the same keys that storePushDetection writes. A missing key falls back
 * to its default, and the whole set falls back to the defaults when any stored value is negative
 * or puts the leave level above the enter level.
 */
#include "PushDetectionDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>

namespace qv::app {

namespace {

// These QSettings keys are shared by storedPushDetection and storePushDetection. Renaming one
// orphans what was stored under the old name.
const QString kEnter = QStringLiteral("pushDetection/enterLevel");
const QString kLeave = QStringLiteral("pushDetection/leaveLevel");
const QString kRipplePeak = QStringLiteral("pushDetection/ripplePeakPercent");
const QString kShortestPush = QStringLiteral("pushDetection/shortestPushMs");
const QString kShortestGap = QStringLiteral("pushDetection/shortestGapMs");
const QString kMains = QStringLiteral("pushDetection/mainsHz");
const QString kFirstLeg = QStringLiteral("pushDetection/firstLeg");

// The order of these arrays is the order of the combo items. Each item's data is int(choice),
// which settings() casts back to the enum.
constexpr analysis::Mains kMainsChoices[] { analysis::Mains::Hz50, analysis::Mains::Hz60,
    analysis::Mains::Off };
constexpr analysis::Leg kLegChoices[] { analysis::Leg::Left, analysis::Leg::Right };

// Decimals and range are set before the value, so Qt rounds the value to one decimal and clamps it
// into 0..max. For example, 7000 N shows as 5000.0.
QDoubleSpinBox* levelBox(double value, double max, const QString& suffix, const char* name)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0.0, max);
    box->setDecimals(1);
    box->setSuffix(suffix);
    box->setValue(value);
    return box;
}

// Durations from 0 to 5000 ms; a value outside that range is clamped when set.
QSpinBox* timeBox(int value, const char* name)
{
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 5000);
    box->setSuffix(QStringLiteral(" ms"));
    box->setValue(value);
    return box;
}

// Adds one item per choice, labelled by text(choice), and makes the item equal to value current.
// If no choice matches, the first item added stays current.
template <typename T, std::size_t N>
QComboBox* choiceBox(const T (&choices)[N], T value, std::string (*text)(T), const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    for (const T choice : choices) {
        box->addItem(QString::fromStdString(text(choice)), int(choice));
        if (choice == value)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

} // namespace

// The boxes are created without a parent. They become children of the dialog when the form layout
// takes them as rows.
PushDetectionDlg::PushDetectionDlg(const analysis::PushDetectionSettings& settings, QWidget* parent)
    : QDialog(parent)
    , enter_(levelBox(settings.enterLevel, 5000.0, QStringLiteral(" N"), "enterLevel"))
    , leave_(levelBox(settings.leaveLevel, 5000.0, QStringLiteral(" N"), "leaveLevel"))
    , ripplePeak_(levelBox(settings.ripplePeakPercent, 100.0, QStringLiteral(" %"), "ripplePeak"))
    , shortestPush_(timeBox(settings.shortestPushMs, "shortestPush"))
    , shortestGap_(timeBox(settings.shortestGapMs, "shortestGap"))
    , mains_(choiceBox(kMainsChoices, settings.mains, &analysis::mainsText, "mains"))
    , firstLeg_(choiceBox(kLegChoices, settings.firstLeg, &analysis::legText, "firstLeg"))
{
    setWindowTitle(QStringLiteral("Push detection"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("A push begins above the baseline by"), enter_);
    form->addRow(QStringLiteral("and ends below it by"), leave_);
    form->addRow(QStringLiteral("A ripple peaks under the median push's"), ripplePeak_);
    form->addRow(QStringLiteral("or lasts under"), shortestPush_);
    form->addRow(QStringLiteral("A rise is part of the push begun within"), shortestGap_);
    form->addRow(QStringLiteral("Mains hum taken out"), mains_);
    form->addRow(QStringLiteral("Each attempt's first push is by the leg"), firstLeg_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PushDetectionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PushDetectionDlg::reject);
    form->addRow(buttons);
}

// Builds a fresh value from the boxes. Any PushDetectionSettings field not set here keeps its
// default, not the value passed to the constructor.
analysis::PushDetectionSettings PushDetectionDlg::settings() const
{
    analysis::PushDetectionSettings s;
    s.enterLevel = enter_->value();
    s.leaveLevel = leave_->value();
    s.ripplePeakPercent = ripplePeak_->value();
    s.shortestPushMs = shortestPush_->value();
    s.shortestGapMs = shortestGap_->value();
    // The combo data holds int(choice), so the cast restores the enum value that was shown.
    s.mains = analysis::Mains(mains_->currentData().toInt());
    s.firstLeg = analysis::Leg(firstLeg_->currentData().toInt());
    return s;
}

void PushDetectionDlg::accept()
{
    // hysteresis needs the leaving level at or below the entering one
    if (leave_->value() > enter_->value()) {
        // The dialog stays open with the leave box focused and selected for retyping. For example,
        // enter 20 N with leave 30 N is refused; equal levels pass.
        leave_->setFocus();
        leave_->selectAll();
        return;
    }
    QDialog::accept();
}

analysis::PushDetectionSettings storedPushDetection()
{
    // d holds the defaults. Each key below is read with d's matching field as the fallback when
    // the key is missing.
    const analysis::PushDetectionSettings d;
    const QSettings stored;
    analysis::PushDetectionSettings s;
    s.enterLevel = stored.value(kEnter, d.enterLevel).toDouble();
    s.leaveLevel = stored.value(kLeave, d.leaveLevel).toDouble();
    s.ripplePeakPercent = stored.value(kRipplePeak, d.ripplePeakPercent).toDouble();
    s.shortestPushMs = stored.value(kShortestPush, d.shortestPushMs).toInt();
    s.shortestGapMs = stored.value(kShortestGap, d.shortestGapMs).toInt();
    // The mains setting is kept as an integer. 60 selects Hz60, 0 selects Off, and any other
    // number selects Hz50.
    const int mains = stored.value(kMains, int(d.mains)).toInt();
    s.mains = mains == 60 ? analysis::Mains::Hz60
        : mains == 0      ? analysis::Mains::Off
                          : analysis::Mains::Hz50;
    // Only the exact text "right" selects the right leg. Any other text, or a missing key, gives
    // Left.
    s.firstLeg
        = stored.value(kFirstLeg, QStringLiteral("left")).toString() == QStringLiteral("right")
        ? analysis::Leg::Right
        : analysis::Leg::Left;
    // a hand-edited file must not switch the hysteresis round
    if (s.enterLevel < 0.0 || s.leaveLevel < 0.0 || s.leaveLevel > s.enterLevel
        || s.ripplePeakPercent < 0.0 || s.shortestPushMs < 0 || s.shortestGapMs < 0)
        return d;
    // Reached only when every value passed the checks above. One bad value discards all stored
    // values, not just that one.
    return s;
}

// Writes every key that storedPushDetection reads: mains as its integer enum value and the leg as
// legText's text.
void storePushDetection(const analysis::PushDetectionSettings& s)
{
    QSettings stored;
    stored.setValue(kEnter, s.enterLevel);
    stored.setValue(kLeave, s.leaveLevel);
    stored.setValue(kRipplePeak, s.ripplePeakPercent);
    stored.setValue(kShortestPush, s.shortestPushMs);
    stored.setValue(kShortestGap, s.shortestGapMs);
    stored.setValue(kMains, int(s.mains));
    stored.setValue(kFirstLeg, QString::fromStdString(analysis::legText(s.firstLeg)));
}

} // namespace qv::app
