/*
 * Filters key presses on a combo box and its popup list, turning digits into an entry through
 * entryFor, which keeps the typed digits and a timer between presses.
 */
#include "NumberTyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace qv::app {

NumberTyping::NumberTyping(QComboBox* combo)
    : QObject(combo)
    , combo_(combo)
{
    // Both are watched because, with the list open, the keys go to the popup's view.
    combo->installEventFilter(this);
    combo->view()->installEventFilter(this);
}

int NumberTyping::entryFor(QChar digit)
{
    // The first digit, or one after a pause longer than the platform's keyboard input interval,
    // starts a new number.
    if (!sinceLastDigit_.isValid()
        || sinceLastDigit_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceLastDigit_.start();
    const int count = combo_->count();
    // a number past the last entry starts a new one with this digit
    for (const QString& candidate : { typed_ + digit, QString(digit) }) {
        // With 12 entries, "1" then "3" tries 13, too many, then 3 alone: entry index 2.
        const int number = candidate.toInt();
        if (number >= 1 && number <= count) {
            typed_ = candidate;
            return number - 1;
        }
    }
    // Neither fits, as with "0" typed first: nothing is kept and -1 is returned.
    typed_.clear();
    return -1;
}

bool NumberTyping::eventFilter(QObject* watched, QEvent* event)
{
    // the list opening or closing starts a new number
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        typed_.clear();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only a single digit without Control, Alt or Meta is taken; Shift still passes, and other
    // keys reach the combo.
    if (text.size() != 1 || !text.front().isDigit()
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int entry = entryFor(text.front());
    // A digit with no entry is swallowed, so the combo's own key search does not act on it.
    if (entry < 0)
        return true;
    QAbstractItemView* list = combo_->view();
    // With the list open only the marked entry moves and Enter confirms it; closed, the entry is
    // chosen and activated is emitted as for the operator's own choice.
    if (watched == list) {
        const QModelIndex index = combo_->model()->index(entry, combo_->modelColumn());
        list->setCurrentIndex(index);
        list->scrollTo(index, QAbstractItemView::PositionAtCenter);
    } else {
        combo_->setCurrentIndex(entry);
        emit combo_->activated(entry);
    }
    return true;
}

} // namespace qv::app
