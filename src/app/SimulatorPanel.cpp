/*
 * Builds a free-standing window of controls that drive a simulated unit. Each spin box, check box
 * or button calls one setter on the unit as soon as it changes, so the simulation follows the
 * panel live. The starting values match the default scenario; nothing is sent to the unit until a
 * control changes. Closing the window does not quit the program.
 */
#include "SimulatorPanel.h"

#include "MeasuringUnit.h"

#include "link/SimulatedUnit.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace qv::app {

namespace {

// The mains frequency passed along with the hum amplitude; the row's label also names 50 Hz.
constexpr double kMainsHz = 50.0;

// Makes a spin box from zero to `maximum` with one decimal. The value is set after the range, so
// it is not clipped by the default maximum.
QDoubleSpinBox* spinBox(double maximum, double value, const QString& suffix, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, maximum);
    box->setDecimals(1);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

} // namespace

// Starts from the default scenario, which the program plays on the simulator.
SimulatorPanel::SimulatorPanel(link::SimulatedUnit& unit)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , unit_(unit)
{
    setWindowTitle(QStringLiteral("Simulated unit"));
    setObjectName(QStringLiteral("simulatedUnitPanel"));
    // it comes and goes with the main window
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* form = new QFormLayout(this);

    auto* load = spinBox(300.0, 0.0, QStringLiteral(" kg"), this);
    load->setObjectName(QStringLiteral("load"));
    // setValue ran before this connect, so construction sends no load to the unit; only later
    // edits do.
    connect(load, &QDoubleSpinBox::valueChanged, this, [this](double kg) { unit_.setWeight(kg); });
    form->addRow(QStringLiteral("Load on the plate"), load);

    auto* belt = spinBox(40.0, kSkaterBeltKmh, QStringLiteral(" km/h"), this);
    belt->setObjectName(QStringLiteral("beltSpeed"));
    connect(belt, &QDoubleSpinBox::valueChanged, this, [this](double kmh) { unit_.setSpeed(kmh); });
    form->addRow(QStringLiteral("Belt speed"), belt);

    auto* pushing = new QCheckBox(QStringLiteral("Skater pushing"), this);
    pushing->setObjectName(QStringLiteral("pushing"));
    pushing->setChecked(true);
    connect(pushing, &QCheckBox::toggled, this, [this](bool on) {
        // Unchecking sends zero force and zero rate, and checking again restores the skater
        // constants.
        unit_.setStrokes(on ? kSkaterStrokeKg : 0.0, on ? kSkaterStrokesPerMinute : 0.0);
    });
    form->addRow(pushing);

    // A real plate and a real skater, so the push detection can be seen at work.
    auto* stronger = spinBox(50.0, 0.0, QStringLiteral(" %"), this);
    stronger->setObjectName(QStringLiteral("leftStronger"));
    connect(stronger, &QDoubleSpinBox::valueChanged, this,
        [this](double percent) { unit_.setLeftStronger(percent / 100.0); });
    form->addRow(QStringLiteral("Left leg stronger by"), stronger);
    auto* drift = spinBox(100.0, 0.0, QStringLiteral(" N"), this);
    drift->setObjectName(QStringLiteral("drift"));
    drift->setToolTip(QStringLiteral("The plate's zero wanders this far to and fro once a minute"));
    auto* hum = spinBox(30.0, 0.0, QStringLiteral(" N"), this);
    hum->setObjectName(QStringLiteral("hum"));
    // The setter takes drift and hum together, so both boxes call it with both current values;
    // changing one resends the other unchanged.
    auto setPlate = [this, drift, hum] { unit_.setPlate(drift->value(), hum->value(), kMainsHz); };
    connect(drift, &QDoubleSpinBox::valueChanged, this, setPlate);
    connect(hum, &QDoubleSpinBox::valueChanged, this, setPlate);
    form->addRow(QStringLiteral("Plate drift"), drift);
    form->addRow(QStringLiteral("Mains hum at 50 Hz"), hum);

    // A demonstration or a check of a whole day need not take the day's time.
    auto* pace = spinBox(100.0, 1.0, QStringLiteral(" \u00d7"), this);
    pace->setObjectName(QStringLiteral("timeScale"));
    // Setting the minimum after the range keeps anything slower than real time out of reach; the
    // starting 1 means real time.
    pace->setMinimum(1.0);
    pace->setToolTip(QStringLiteral("Simulated seconds per real second"));
    connect(pace, &QDoubleSpinBox::valueChanged, this,
        [this](double factor) { unit_.setTimeScale(factor); });
    form->addRow(QStringLiteral("Time runs"), pace);

    // Adds a full-width button. A checkable button holds its fault on while pressed in, and a
    // plain one acts once per click.
    auto fault = [this, form](const QString& text, const QString& name, bool checkable) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setCheckable(checkable);
        form->addRow(button);
        return button;
    };
    connect(fault(QStringLiteral("Silence"), QStringLiteral("silence"), true),
        &QPushButton::toggled, this, [this](bool on) { unit_.setSilent(on); });
    connect(fault(QStringLiteral("Unplug"), QStringLiteral("unplug"), true), &QPushButton::toggled,
        this, [this](bool on) { unit_.setPlugged(!on); });
    connect(fault(QStringLiteral("Garbage bytes"), QStringLiteral("garbage"), false),
        &QPushButton::clicked, this, [this] { unit_.insertGarbage(kGarbageBytes); });
}

} // namespace qv::app
