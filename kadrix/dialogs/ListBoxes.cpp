/*
 * Fills and searches drop-down lists sorted in the collation order of the user's locale, case
 * ignored. Subject lists show a readable display text but keep the folder name as item data, so
 * the selection is read and set through that data, not through the shown text.
 */
#include "dialogs/ListBoxes.h"

#include "dialogs/QtText.h"
#include "register/FileSystemNames.h"
#include "register/SubjectNames.h"

#include <QCollator>
#include <algorithm>

namespace kadrix::dialogs {

namespace {

QCollator listCollator()
{
    // A default-constructed collator follows the current locale; only the case rule is changed.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

void fillSorted(QComboBox* list, QStringList texts)
{
    const QCollator collator = listCollator();
    // stable_sort keeps texts that the collator finds equal in the order they were given.
    std::stable_sort(texts.begin(), texts.end(), collator);
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(-1);
}

void fillSortedSubjects(
    QComboBox* list, const std::vector<std::u16string>& folderNames, int ansiCodePage)
{
    struct Entry {
        QString shown;
        QString kept;
    };
    std::vector<Entry> entries;
    for (const std::u16string& folder : folderNames)
        entries.push_back(
            { qText(reg::readableName(reg::displayTextFor(folder), ansiCodePage)), qText(folder) });
    const QCollator collator = listCollator();
    std::stable_sort(entries.begin(), entries.end(),
        [&](const Entry& a, const Entry& b) { return collator.compare(a.shown, b.shown) < 0; });
    list->clear();
    // Each item's data is its folder name; selectedSubject reads it back and selectSubject
    // searches for it.
    for (const Entry& entry : entries)
        list->addItem(entry.shown, entry.kept);
    list->setCurrentIndex(-1);
}

std::u16string selectedSubject(const QComboBox* list)
{
    // With no entry selected, currentData is invalid and the result is an empty string.
    return registerText(list->currentData().toString());
}

void selectSubject(QComboBox* list, const std::u16string& folderName, const QString& text)
{
    const int entry = list->findData(qText(folderName));
    if (entry >= 0)
        list->setCurrentIndex(entry);
    else
        selectMatchingEntry(list, text);
}

void selectMatchingEntry(QComboBox* list, const QString& text)
{
    const int count = list->count();
    // A subject whose folder name goes on (Novak_Jan_1980_old after
    // Novak_Jan_1980) must not take the place of the subject itself.
    for (int step = 1; step <= count; ++step) {
        // step % count visits indices 1 to count-1 and then 0: with 3 entries the order is 1, 2,
        // 0.
        const int i = step % count;
        if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            list->setCurrentIndex(i);
            return;
        }
    }
    for (int step = 1; step <= count; ++step) {
        const int i = step % count;
        if (list->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace kadrix::dialogs
