#pragma once

#include <QLine>
#include <QPoint>

#include <array>

class QPainter;

namespace qv::render {

// Draws a chain of line segments with the pixels of drawing every segment,
// in far fewer calls. Within one pixel column consecutive segments are
// vertical and share their ends, so together they cover one run of pixels,
// drawn as one vertical line; only segments that reach another column are
// drawn as they are. Needs no allocation, so the live drawing of a running
// test can use it.
class CurvePlotter {
public:
    explicit CurvePlotter(QPainter& painter)
        : painter_(painter)
    {
    }
    ~CurvePlotter() { finish(); }
    CurvePlotter(const CurvePlotter&) = delete;
    CurvePlotter& operator=(const CurvePlotter&) = delete;

    void moveTo(QPoint point);
    void lineTo(QPoint point);
    // Segments that stay in the column of the last point, reaching rows
    // `yA` and `yB` at their extremes and ending at `end`.
    void runTo(int yA, int yB, QPoint end);
    // Draws what is still pending; the destructor does it too.
    void finish();

private:
    void closeRun();
    void queue(const QLine& line);
    void flush();

    QPainter& painter_;
    QPoint last_;
    int runTop_ = 0;
    int runBottom_ = 0;
    bool hasRun_ = false;
    std::array<QLine, 256> pending_ {};
    std::size_t pendingCount_ = 0;
};

} // namespace qv::render
