#pragma once

#include "analysis/Trend.h"
#include "render/TrendChart.h"

#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>

namespace qv::app {

// The trend of one figure beside the history's table; a click on a dot
// names the attempt it stands for.
class TrendView : public QWidget {
    Q_OBJECT
public:
    explicit TrendView(QWidget* parent = nullptr);

    // `trend` must outlive the view or the next call.
    void setTrend(
        const analysis::Trend& trend, const std::string& subjectName, const std::string& stamp);
    // Whether the trend set last has been drawn: only then do its dots have
    // places.
    bool drawn() const { return scale_.has_value(); }
    // Where dot `point` of the trend is drawn, in the view's pixels.
    QPoint pointPosition(std::size_t point) const;

    QSize sizeHint() const override { return { 460, 340 }; }

signals:
    void pointClicked(std::size_t point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    render::TrendChartInput input_;
    std::optional<render::TrendScale> scale_;
};

} // namespace qv::app
