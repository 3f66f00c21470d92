/*
 * Draws a framed header strip: the 1-based attempt number and subject name on the left half, and
 * the test date and time right of the middle.
 */
#include "HeaderStrip.h"

#include "TextFormat.h"

#include <QString>

namespace qv::render {

void drawHeaderStrip(Surface& surface, const Rect& rect, const HeaderStripInput& input)
{
    const QColor oldText = surface.textColor();
    surface.drawRect(rect);
    // Example: left 10, right 730 gives m = 360 + 10 + 10 = 380.
    const int m = (rect.right - rect.left) / 2 + rect.left + 10;
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    surface.drawText({ rect.left + 10, rect.top + 4, m, rect.bottom - 2 }, align,
        QStringLiteral("Rep No: ") + integerText(input.selectedAttempt + 1LL));
    surface.drawText({ rect.left + 110, rect.top + 4, m, rect.bottom - 2 }, align,
        QStringLiteral("Name: ") + QString::fromStdString(input.subjectName));
    const QString date = testDateText(input.testDateTime, "%d.%m.%Y");
    const QString time = testDateText(input.testDateTime, "%H:%M:%S");
    surface.drawText({ m + 100, rect.top + 4, rect.right, rect.bottom - 2 }, align,
        QStringLiteral("Date: ") + date + QStringLiteral("  at  ") + time);
    surface.setTextColor(oldText);
}

} // namespace qv::render
