#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QComboBox;

namespace qv::app {

// Typing a number into a numbered drop-down list ("Time (ms) 1" … "Time
// (ms) N") picks entry N: digits typed in quick succession make one number,
// a digit that would pass the last entry starts a new one.
// With the list closed the entry is chosen at once, as the arrow keys
// choose; with it open the entry is marked, and Enter takes it.
class NumberTyping : public QObject {
    Q_OBJECT
public:
    // Watches `combo` and its list; owned by `combo`.
    explicit NumberTyping(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The entry of the digits typed so far with `digit`; -1 when there is none.
    int entryFor(QChar digit);

    QComboBox* combo_;
    QString typed_;
    QElapsedTimer sinceLastDigit_;
};

} // namespace qv::app
