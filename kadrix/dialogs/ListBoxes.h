#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace kadrix::dialogs {

// Drop-down lists that sort their entries, like the register's club and
// subject lists: alphabetical order of the user's language, case ignored.

// Replaces the entries by `texts` in sorted order, none selected.
void fillSorted(QComboBox* list, QStringList texts);

// Replaces the entries by subject folders in sorted order, none selected.
// An entry shows the folder's display text as the operator reads it and
// keeps the folder name itself for `selectedSubject`: a display text does
// not always turn back into its folder ("Van Dyke_Jan_1980").
void fillSortedSubjects(
    QComboBox* list, const std::vector<std::u16string>& folderNames, int ansiCodePage);
// The folder name of the selected entry.
std::u16string selectedSubject(const QComboBox* list);
// Selects the entry of `folderName`, else as selectMatchingEntry does with `text`.
void selectSubject(QComboBox* list, const std::u16string& folderName, const QString& text);

// Selects the entry equal to `text` (case ignored), else the first entry
// that begins with it, searching from the second entry to the end and then
// the first; leaves the selection as it is when none does. An empty text
// selects the second entry.
void selectMatchingEntry(QComboBox* list, const QString& text);

} // namespace kadrix::dialogs
