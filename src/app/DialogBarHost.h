#pragma once

#include <QString>
#include <QStringList>

namespace qv::app {

// What the main frame offers the view and the procedures for its one
// dialog bar.
class DialogBarHost {
public:
    virtual ~DialogBarHost() = default;
    // Replaces the current bar by the one of `templateId`.
    virtual void showDialogBar(int templateId) = 0;
    virtual void hideDialogBar() = 0;
    virtual void showBarControl(int controlId, bool visible) = 0;
    virtual int selectedIndex(int controlId) const = 0;
    virtual void fillDropDown(int controlId, const QStringList& texts, int selection) = 0;
    // Fills a drop-down list with "prefix1" … "prefixN" made only when shown.
    virtual void fillNumberedDropDown(
        int controlId, const QString& prefix, int count, int selection)
        = 0;
    // A note in the status bar's message pane (what was done, where a
    // test is) that stays until the next one or the idle text.
    virtual void showStatus(const QString& text) = 0;
};

} // namespace qv::app
