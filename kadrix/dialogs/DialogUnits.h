#pragma once

#include <QRect>
#include <QWidget>

namespace kadrix::dialogs {

// Places controls by dialog units: a quarter of the font's average
// character width across, an eighth of its height down, so a dialog keeps
// its designed proportions with any font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    QRect rect(int x, int y, int width, int height) const;
    QSize size(int width, int height) const;

    // Puts a control at its designed place; the height grows to what the
    // control needs (a drop-down list's designed height includes its list).
    void place(QWidget* control, int x, int y, int width, int height) const;
    // A label keeps its designed right edge when `rightAligned` (the labels
    // in front of the edits), else its left edge, and is never clipped.
    void placeLabel(
        QWidget* label, int x, int y, int width, int height, bool rightAligned = false) const;

private:
    int baseX_ = 0;
    int baseY_ = 0;
};

} // namespace kadrix::dialogs
