/*
 * Converts layouts in dialog units to pixels from a font's metrics. The horizontal base is the
 * rounded average letter width and the vertical base is the font height; rect scales x by base/4
 * and y by base/8. place and placeLabel then enlarge the scaled rectangle to what the widget
 * itself needs.
 */
#include "dialogs/DialogUnits.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

namespace kadrix::dialogs {

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The advance of 52 letters divided by 26 is twice the average width, and (+1)/2 rounds it.
    // Example: 364 px gives 14, then 7. The floor of 1 keeps sizes nonzero for a degenerate font.
    baseX_ = std::max(1, (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2);
    baseY_ = std::max(1, metrics.height());
}

QRect DialogUnits::rect(int x, int y, int width, int height) const
{
    // Each value is truncated on its own. Example: with baseX 7, x = 37 gives 259/4 = 64 px.
    return QRect(x * baseX_ / 4, y * baseY_ / 8, width * baseX_ / 4, height * baseY_ / 8);
}

QSize DialogUnits::size(int width, int height) const
{
    return rect(0, 0, width, height).size();
}

void DialogUnits::place(QWidget* control, int x, int y, int width, int height) const
{
    QRect r = rect(x, y, width, height);
    // A combo box's designed height covers its dropped list, so the closed box takes its own hint
    // height instead.
    if (qobject_cast<QComboBox*>(control))
        r.setHeight(control->sizeHint().height());
    else
        r.setHeight(std::max(r.height(), control->minimumSizeHint().height()));
    control->setGeometry(r);
}

void DialogUnits::placeLabel(
    QWidget* label, int x, int y, int width, int height, bool rightAligned) const
{
    QRect r = rect(x, y, width, height);
    const QSize hint = label->sizeHint();
    r.setHeight(std::max(r.height(), hint.height()));
    if (hint.width() > r.width()) {
        if (rightAligned)
            r.setLeft(r.right() + 1 - hint.width());
        else
            r.setWidth(hint.width());
    }
    label->setGeometry(r);
}

} // namespace kadrix::dialogs
