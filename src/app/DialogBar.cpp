/*
 * Builds the four dialog bars as rows of buttons and drop-downs. Each control is kept in controls_
 * under its command id. create returns null for any other template id. Buttons emit commandIssued
 * with their id. Drop-downs emit selectionChanged with their id and the chosen index. dropDown,
 * showControl, selectedIndex and the fill methods look controls up by the same id. When the bar
 * has no such control, they do nothing, or selectedIndex returns -1.
 */
#include "DialogBar.h"

#include "CommandIds.h"
#include "NumberTyping.h"
#include "NumberedListModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::app {

DialogBar* DialogBar::create(int templateId, QWidget* parent)
{
    switch (templateId) {
    case bar::Digital:
    case bar::BarGraph:
    case bar::CurveGraph:
    case bar::Test:
        return new DialogBar(templateId, parent);
    default:
        return nullptr;
    }
}

DialogBar::DialogBar(int templateId, QWidget* parent)
    : QWidget(parent)
    , templateId_(templateId)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(8);
    switch (templateId) {
    case bar::CurveGraph:
        buildCurveGraphBar(row);
        break;
    case bar::Digital:
        buildDigitalBar(row);
        break;
    case bar::Test:
        buildTestBar(row);
        break;
    case bar::BarGraph:
        buildBarGraphBar(row);
        break;
    default:
        break;
    }
    // The stretch keeps the controls packed at the bar's left.
    row->addStretch(1);
}

// The view fills the drop-down lists with the measurement shown.
void DialogBar::buildCurveGraphBar(QBoxLayout* row)
{
    addDropDown(row, cmd::Y1Parameter, QStringLiteral("Y1 parameter"), {});
    QBoxLayout* xl = addGroup(row, QStringLiteral("XL"));
    addButton(xl, cmd::CursorLeftLeft, QStringLiteral("<<"), 34);
    addButton(xl, cmd::CursorLeftRight, QStringLiteral(">>"), 34);
    addButton(row, cmd::Zoom, QStringLiteral("Zoom"));
    addButton(row, cmd::Cut, QStringLiteral("Cut"));
    addDropDown(row, cmd::Repetition, QStringLiteral("Repetition:"), {});
    QBoxLayout* xr = addGroup(row, QStringLiteral("XR"));
    addButton(xr, cmd::CursorRightLeft, QStringLiteral("<<"), 34);
    addButton(xr, cmd::CursorRightRight, QStringLiteral(">>"), 34);
    addDropDown(row, cmd::Y2Parameter, QStringLiteral("Y2 parameter"), {});
}

void DialogBar::buildDigitalBar(QBoxLayout* row)
{
    // Without a caption, no label is placed above this list.
    addDropDown(row, cmd::IntervalSelector, QString(), {});
    addButton(row, cmd::Copy, QStringLiteral("Copy"));
    addButton(row, cmd::CopyAll, QStringLiteral("Copy All"));
    addButton(row, cmd::ExportXml, QStringLiteral("Export xml"));
    addDropDown(row, cmd::Repetition, QStringLiteral("Repetition:"), {});
}

void DialogBar::buildTestBar(QBoxLayout* row)
{
    addButton(row, cmd::Start, QStringLiteral("START"));
    addButton(row, cmd::Stop, QStringLiteral("STOP"));
    addButton(row, cmd::ExitTest, QStringLiteral("EXIT"));
    addButton(row, cmd::Ignore, QStringLiteral("IGNORE"));
    auto* speed = new QLineEdit(this);
    speed->setMaximumWidth(80);
    row->addWidget(speed);
    // The speed field emits no command. It is registered only so that showControl can hide and
    // show it and its owner can find it.
    controls_.insert(cmd::SpeedField, speed);
    // STOP, IGNORE and the speed field start hidden, each keeping its place in the row.
    for (int hidden : { cmd::Stop, cmd::Ignore, cmd::SpeedField })
        showControl(hidden, false);
}

void DialogBar::buildBarGraphBar(QBoxLayout* row)
{
    addButton(row, cmd::BarPrevious, QStringLiteral("<<"), 34);
    addButton(row, cmd::BarNext, QStringLiteral(">>"), 34);
}

void DialogBar::addButton(QBoxLayout* layout, int id, const QString& text, int width)
{
    auto* button = new QPushButton(text, this);
    if (width > 0)
        button->setFixedWidth(width);
    // With autoDefault off, the button never becomes a default button that the Enter key would
    // press.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, id] { emit commandIssued(id); });
    layout->addWidget(button);
    controls_.insert(id, button);
}

void DialogBar::addDropDown(
    QBoxLayout* layout, int id, const QString& caption, const QStringList& items)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    if (!caption.isEmpty())
        column->addWidget(new QLabel(caption, this));
    auto* combo = new QComboBox(this);
    combo->addItems(items);
    combo->setMinimumWidth(110);
    // The list is connected through activated and not currentIndexChanged, so filling it from code
    // emits nothing. Only the operator's choices reach the owner.
    connect(combo, &QComboBox::activated, this,
        [this, id](int index) { emit selectionChanged(id, index); });
    column->addWidget(combo);
    layout->addLayout(column);
    controls_.insert(id, combo);
}

QBoxLayout* DialogBar::addGroup(QBoxLayout* layout, const QString& title)
{
    auto* group = new QGroupBox(title, this);
    auto* inner = new QHBoxLayout(group);
    inner->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(group);
    return inner;
}

QComboBox* DialogBar::dropDown(int id) const
{
    // The result is null both for an unknown id and for an id that names a button.
    return qobject_cast<QComboBox*>(controls_.value(id));
}

void DialogBar::showControl(int id, bool visible)
{
    QWidget* w = controls_.value(id);
    if (!w)
        return;
    // A hidden control keeps its place: the operator's hand knows where
    // each button is, and the others must not slide under it.
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    w->setVisible(visible);
}

int DialogBar::selectedIndex(int id) const
{
    const QComboBox* combo = dropDown(id);
    return combo ? combo->currentIndex() : -1;
}

void DialogBar::fillDropDown(int id, const QStringList& texts, int selection)
{
    QComboBox* combo = dropDown(id);
    if (!combo)
        return;
    // The old entries are removed first, so a refill never appends to them.
    combo->clear();
    combo->addItems(texts);
    combo->setCurrentIndex(selection);
}

void DialogBar::fillNumberedDropDown(int id, const QString& prefix, int count, int selection)
{
    QComboBox* combo = dropDown(id);
    if (!combo)
        return;
    // Sized by its longest entry, not by measuring every entry; the list
    // lays its rows out as one size and shows no more than it must.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The minimum width leaves room for the prefix plus six characters for the number.
    combo->setMinimumContentsLength(int(prefix.size()) + 6);
    // The first fill sets this list up. The NumberTyping child then marks it as done, so later
    // fills only replace the model.
    if (!combo->findChild<NumberTyping*>(QString(), Qt::FindDirectChildrenOnly)) {
        // a drop-down of its visible entries with a scroll bar, not a popup
        // measuring all of them; the style comes first, as the list takes
        // its scroll bar from the style in force when it is set
        combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        auto* list = new QListView(combo);
        list->setUniformItemSizes(true);
        combo->setView(list);
        // NumberTyping is a child of the combo box, which owns it.
        new NumberTyping(combo);
    }
    // A new model replaces all entries at once, and the selection is then set afresh.
    combo->setModel(new NumberedListModel(prefix, count, combo));
    combo->setCurrentIndex(selection);
}

} // namespace qv::app
