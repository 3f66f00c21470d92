/*
 * Collapses a chain of points into few QPainter calls: points that stay in one x column widen a
 * vertical run held in runTop_/runBottom_, and a step to another column closes that run and queues
 * the slanted segment. Queued lines collect in a fixed buffer that drawLines empties when it is
 * full or at finish.
 */
#include "CurvePlotter.h"

#include <QPainter>

#include <algorithm>

namespace qv::render {

void CurvePlotter::moveTo(QPoint point)
{
    // The open run must be closed before last_ moves, because closeRun draws it at last_.x().
    closeRun();
    last_ = point;
    runTop_ = runBottom_ = point.y();
}

void CurvePlotter::lineTo(QPoint point)
{
    if (point.x() == last_.x()) {
        runTop_ = std::min(runTop_, point.y());
        runBottom_ = std::max(runBottom_, point.y());
        hasRun_ = true;
    } else {
        // Closing first keeps the queued lines in drawing order: the column's run, then the
        // segment leaving it.
        closeRun();
        queue(QLine(last_, point));
        // The new column's run starts at the point itself, so it is drawn only if later points
        // widen it.
        runTop_ = runBottom_ = point.y();
    }
    last_ = point;
}

void CurvePlotter::runTo(int yA, int yB, QPoint end)
{
    runTop_ = std::min({ runTop_, yA, yB, end.y() });
    runBottom_ = std::max({ runBottom_, yA, yB, end.y() });
    hasRun_ = true;
    last_ = end;
}

void CurvePlotter::finish()
{
    closeRun();
    flush();
}

void CurvePlotter::closeRun()
{
    if (hasRun_)
        queue(QLine(last_.x(), runTop_, last_.x(), runBottom_));
    hasRun_ = false;
}

void CurvePlotter::queue(const QLine& line)
{
    pending_[pendingCount_++] = line;
    // A full buffer is drawn at once, so pendingCount_ never passes its 256 slots.
    if (pendingCount_ == pending_.size())
        flush();
}

void CurvePlotter::flush()
{
    if (pendingCount_ > 0)
        painter_.drawLines(pending_.data(), static_cast<int>(pendingCount_));
    pendingCount_ = 0;
}

} // namespace qv::render
