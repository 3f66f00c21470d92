#pragma once

#include <QHeaderView>

namespace qv::app {

// The results list's header: 48 pixels high, every title on two lines (split
// at its "\n") in a grey box, black, centred and clipped to its column.
class CMLHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit CMLHeaderCtrl(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace qv::app
