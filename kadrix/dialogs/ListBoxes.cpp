#include "dialogs/ListBoxes.h"

#include <QCollator>
#include <algorithm>

namespace kadrix::dialogs {

namespace {

QCollator listCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

void fillSorted(QComboBox* list, QStringList texts)
{
    const QCollator collator = listCollator();
    std::stable_sort(texts.begin(), texts.end(), collator);
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(-1);
}

void insertSorted(QComboBox* list, const QString& text)
{
    const QCollator collator = listCollator();
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (collator.compare(text, list->itemText(middle)) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    const int selected = list->currentIndex();
    list->insertItem(low, text);
    // A non-editable list selects its first entry when it stops being empty.
    if (selected < 0)
        list->setCurrentIndex(-1);
}

void selectMatchingEntry(QComboBox* list, const QString& text)
{
    const int count = list->count();
    for (int step = 1; step <= count; ++step) {
        const int i = step % count;
        if (list->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace kadrix::dialogs
