/*
 * Paints the results list's column headers itself. Each section is a grey box with a black frame
 * and two centred lines, taken from the model's title split at its first newline. Sections cannot
 * be clicked, moved or highlighted, and the height stays fixed.
 */
#include "CMLHeaderCtrl.h"

#include <QPainter>

namespace qv::app {

namespace {

const QColor kHeaderGrey { 200, 200, 200 };

} // namespace

CMLHeaderCtrl::CMLHeaderCtrl(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false); // no sorting by header clicks
    setSectionsMovable(false);
    setHighlightSections(false);
    setFixedHeight(kHeight);
}

QSize CMLHeaderCtrl::sizeHint() const
{
    // Keeps the base width but always reports the fixed height.
    return { QHeaderView::sizeHint().width(), kHeight };
}

void CMLHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QString title = model()
        ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString()
        : QString();
    // Only the first newline splits the title; any later one stays inside the second line.
    const qsizetype cut = title.indexOf(QLatin1Char('\n'));
    const QString first = cut < 0 ? title : title.left(cut);
    const QString second = cut < 0 ? QString() : title.mid(cut + 1);

    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(kHeaderGrey);
    // Shrunk by one pixel so the right and bottom edges fall inside the section.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->setClipRect(rect);
    painter->setPen(Qt::black);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    // Two 20-pixel lines, 2 and 22 pixels below the section's top.
    painter->drawText(QRect(rect.left(), rect.top() + 2, rect.width(), 20), flags, first);
    painter->drawText(QRect(rect.left(), rect.top() + 22, rect.width(), 20), flags, second);
    painter->restore();
}

} // namespace qv::app
