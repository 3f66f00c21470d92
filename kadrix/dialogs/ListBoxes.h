#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace kadrix::dialogs {

// Drop-down lists that sort their entries, like the register's club and
// subject lists: alphabetical order of the user's language, case ignored.

// Replaces the entries by `texts` in sorted order, none selected.
void fillSorted(QComboBox* list, QStringList texts);

// Inserts `text` at its sorted place without changing which entry (if any)
// is selected.
void insertSorted(QComboBox* list, const QString& text);

// Selects the first entry that begins with `text` (case ignored), searching
// from the second entry to the end and then the first; leaves the selection
// as it is when none does. An empty text selects the second entry.
void selectMatchingEntry(QComboBox* list, const QString& text);

} // namespace kadrix::dialogs
