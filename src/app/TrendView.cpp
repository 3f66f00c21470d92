#include "TrendView.h"

#include "render/Surface.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv::app {

namespace {

// A dot answers a click this many pixels around its centre: easy to hit,
// yet neighbours a day apart on a season's axis stay apart.
constexpr int kHitRadius = 6;

} // namespace

TrendView::TrendView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(300, 220);
}

void TrendView::setTrend(
    const analysis::Trend& trend, const std::string& subjectName, const std::string& stamp)
{
    input_ = { &trend, subjectName, stamp };
    scale_.reset();
    update();
}

QPoint TrendView::pointPosition(std::size_t point) const
{
    if (!scale_ || !input_.trend || point >= input_.trend->points.size())
        return {};
    const analysis::TrendPoint& p = input_.trend->points[point];
    return { scale_->x(p.testDateTime), scale_->y(p.value) };
}

void TrendView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!input_.trend)
        return;
    render::Surface screen = render::Surface::screen(painter);
    scale_ = render::drawTrendChart(screen, { 0, 0, width() - 1, height() - 1 }, input_);
}

void TrendView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !scale_ || !input_.trend)
        return;
    const QPoint at = event->position().toPoint();
    if (const auto point = render::trendPointAt(*input_.trend, *scale_, at.x(), at.y(), kHitRadius))
        emit pointClicked(*point);
}

void TrendView::resizeEvent(QResizeEvent* event)
{
    scale_.reset(); // the dots move with the chart
    QWidget::resizeEvent(event);
}

} // namespace qv::app
