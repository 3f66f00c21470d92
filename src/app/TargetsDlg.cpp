/*
 * Edits and stores the coloured target bands for net peak force, stroke rate and left-right
 * asymmetry. Each band edge is a spin box where 0 shows as "none" and means an open edge, and
 * edgeOf maps that back to an empty optional. The dialog starts from the given targets, refuses OK
 * while any band's low edge exceeds its high edge, and targets() reads the result. storedTargets
 * and storeTargets move the same bands to and from QSettings, removing the key of an open edge.
 */
#include "TargetsDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>

#include <array>
#include <utility>

namespace qv::app {

namespace {

// Settings key saying whether the peak edges are in body weights rather than newtons.
const QString kPeakPerWeight = QStringLiteral("targets/peakPerWeight");

// Each band's settings keys, low and high; an open edge has no key.
struct BandKeys {
    const char* low;
    const char* high;
};
constexpr BandKeys kPeakKeys { "targets/peakLow", "targets/peakHigh" };
constexpr BandKeys kRateKeys { "targets/strokeRateLow", "targets/strokeRateHigh" };
constexpr BandKeys kAsymmetryKeys { "targets/asymmetryLow", "targets/asymmetryHigh" };

QDoubleSpinBox* edgeBox(const std::optional<double>& edge, const char* name)
{
    // The box is created without a parent; the form layout adopts it later. The wide range lets it
    // take any value before its unit narrows it.
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0.0, 10000.0);
    // The special text shows at the minimum of 0, so an open edge reads "none".
    box->setSpecialValueText(QStringLiteral("none"));
    box->setValue(edge.value_or(0.0));
    return box;
}

void setUnit(QDoubleSpinBox* box, int decimals, const QString& suffix, double max)
{
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    box->setMaximum(max);
}

std::optional<double> edgeOf(const QDoubleSpinBox* box)
{
    // Zero means open. The minimum is 0, so no negative edge can come back.
    return box->value() > 0.0 ? std::optional<double>(box->value()) : std::nullopt;
}

QWidget* bandRow(QDoubleSpinBox* low, QDoubleSpinBox* high)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("from")));
    layout->addWidget(low);
    layout->addWidget(new QLabel(QStringLiteral("to")));
    layout->addWidget(high);
    return row;
}

std::optional<double> storedEdge(const QSettings& stored, const char* key)
{
    bool ok = false;
    const double v = stored.value(QString::fromLatin1(key)).toDouble(&ok);
    return ok && v > 0.0 ? std::optional<double>(v) : std::nullopt;
}

analysis::TargetBand storedBand(const QSettings& stored, const BandKeys& keys)
{
    analysis::TargetBand band { storedEdge(stored, keys.low), storedEdge(stored, keys.high) };
    // a hand-edited file must not turn a band inside out
    if (band.low && band.high && *band.low > *band.high)
        return {};
    return band;
}

void storeEdge(QSettings& stored, const char* key, const std::optional<double>& edge)
{
    // An open edge removes its key, so storedEdge later finds nothing and returns empty.
    if (edge)
        stored.setValue(QString::fromLatin1(key), *edge);
    else
        stored.remove(QString::fromLatin1(key));
}

void storeBand(QSettings& stored, const BandKeys& keys, const analysis::TargetBand& band)
{
    storeEdge(stored, keys.low, band.low);
    storeEdge(stored, keys.high, band.high);
}

} // namespace

TargetsDlg::TargetsDlg(const analysis::Targets& targets, QWidget* parent)
    : QDialog(parent)
    , peakUnit_(new QComboBox)
    , peakLow_(edgeBox(targets.peak.low, "peakLow"))
    , peakHigh_(edgeBox(targets.peak.high, "peakHigh"))
    , rateLow_(edgeBox(targets.strokeRate.low, "strokeRateLow"))
    , rateHigh_(edgeBox(targets.strokeRate.high, "strokeRateHigh"))
    , asymmetryLow_(edgeBox(targets.asymmetry.low, "asymmetryLow"))
    , asymmetryHigh_(edgeBox(targets.asymmetry.high, "asymmetryHigh"))
{
    setWindowTitle(QStringLiteral("Targets"));
    peakUnit_->setObjectName(QStringLiteral("peakUnit"));
    peakUnit_->addItem(QStringLiteral("N"), false);
    peakUnit_->addItem(QStringLiteral("body weights"), true);
    // Item data false means newtons and true means body weights; the index follows that item
    // order.
    peakUnit_->setCurrentIndex(targets.peakPerWeight ? 1 : 0);
    for (QDoubleSpinBox* box : { rateLow_, rateHigh_ })
        setUnit(box, 1, QStringLiteral(" /min"), 300.0);
    for (QDoubleSpinBox* box : { asymmetryLow_, asymmetryHigh_ })
        setUnit(box, 1, QStringLiteral(" %"), 100.0);
    // the unit first: a smaller maximum would clip the values set
    showPeakUnit();
    // The values are set again now that decimals and maximum fit the unit; for example, 12 body
    // weights is clipped to 10.
    peakLow_->setValue(targets.peak.low.value_or(0.0));
    peakHigh_->setValue(targets.peak.high.value_or(0.0));
    // This is connected after the starting index is set, so construction does not run showPeakUnit
    // twice. A later switch rescales the limits but keeps the numbers, so 800 N becomes 10 body
    // weights.
    connect(peakUnit_, &QComboBox::currentIndexChanged, this, &TargetsDlg::showPeakUnit);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Net peak force in"), peakUnit_);
    form->addRow(QStringLiteral("Net peak force"), bandRow(peakLow_, peakHigh_));
    form->addRow(QStringLiteral("Stroke rate"), bandRow(rateLow_, rateHigh_));
    form->addRow(QStringLiteral("Left against right"), bandRow(asymmetryLow_, asymmetryHigh_));
    form->addRow(new QLabel(QStringLiteral("Green inside the band, amber within 10 % of it, "
                                           "red further out; \"none\" leaves an edge open.")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TargetsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TargetsDlg::reject);
    form->addRow(buttons);
}

void TargetsDlg::showPeakUnit()
{
    const bool perWeight = peakUnit_->currentData().toBool();
    for (QDoubleSpinBox* box : { peakLow_, peakHigh_ }) {
        if (perWeight)
            setUnit(box, 2, QStringLiteral(" body weights"), 10.0);
        else
            setUnit(box, 0, QStringLiteral(" N"), 10000.0);
    }
}

analysis::Targets TargetsDlg::targets() const
{
    analysis::Targets t;
    t.peak = { edgeOf(peakLow_), edgeOf(peakHigh_) };
    t.peakPerWeight = peakUnit_->currentData().toBool();
    t.strokeRate = { edgeOf(rateLow_), edgeOf(rateHigh_) };
    t.asymmetry = { edgeOf(asymmetryLow_), edgeOf(asymmetryHigh_) };
    return t;
}

void TargetsDlg::accept()
{
    // Bands are checked in form order, so the first inverted band gets the focus.
    for (const auto& [low, high] : std::array { std::pair { peakLow_, peakHigh_ },
             std::pair { rateLow_, rateHigh_ }, std::pair { asymmetryLow_, asymmetryHigh_ } }) {
        // Only a band with both edges set can be inverted. For example, a rate of 120 to 90
        // focuses the high box and keeps the dialog open, with no message.
        if (edgeOf(low) && edgeOf(high) && low->value() > high->value()) {
            high->setFocus();
            high->selectAll();
            return;
        }
    }
    QDialog::accept();
}

analysis::Targets storedTargets()
{
    // A default-constructed QSettings uses the application's organisation and name.
    const QSettings stored;
    analysis::Targets t;
    t.peak = storedBand(stored, kPeakKeys);
    // A missing key means newtons.
    t.peakPerWeight = stored.value(kPeakPerWeight, false).toBool();
    t.strokeRate = storedBand(stored, kRateKeys);
    t.asymmetry = storedBand(stored, kAsymmetryKeys);
    return t;
}

void storeTargets(const analysis::Targets& t)
{
    // Every key is written, so a band cleared in the dialog removes both of its stored edges.
    QSettings stored;
    storeBand(stored, kPeakKeys, t.peak);
    stored.setValue(kPeakPerWeight, t.peakPerWeight);
    storeBand(stored, kRateKeys, t.strokeRate);
    storeBand(stored, kAsymmetryKeys, t.asymmetry);
}

} // namespace qv::app
