/*
 * Draws a six-row, three-day trend of power on screen and on a paper surface, and checks dots, the
 * day-best line and the spread band against pixel positions worked out by hand. It also checks
 * that trendPointAt finds the nearest dot within a radius, and that an empty trend still draws its
 * frame and finds nothing.
 */
#include "render/TrendChart.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace qv::render;
using qv::analysis::HistoryFigure;
using qv::analysis::HistoryRow;

namespace {

constexpr int32_t kDay = 86400;
constexpr int32_t kMorning = 1788256800; // 2026-09-01 10:00 UTC
constexpr QRgb kDot = 0x505050;
constexpr QRgb kLine = 0x0000FF;
constexpr QRgb kBand = 0xD2E1FF;
constexpr QRgb kWhite = 0xFFFFFF;

// Only power varies between rows; the other two result figures are fixed.
HistoryRow row(int32_t time, int32_t attempt, float power)
{
    HistoryRow r;
    r.testDateTime = time;
    r.file = "test.qvd";
    r.attempt = attempt;
    r.figures.result = { 700.0f, 18.0f, power };
    return r;
}

// Three days: 400, 440, 420 W; 500 W; 480, 460 W. The spread is
// sqrt((400 + 400 + 200) / 3), about 18.3 W.
qv::analysis::Trend knownTrend()
{
    const std::vector<HistoryRow> rows { row(kMorning, 1, 400), row(kMorning, 2, 440),
        row(kMorning, 3, 420), row(kMorning + 14 * kDay, 1, 500), row(kMorning + 40 * kDay, 1, 480),
        row(kMorning + 40 * kDay, 2, 460) };
    return qv::analysis::computeTrend(rows, HistoryFigure::Power);
}

// Counts the pixels of one colour in a (2·half + 1)² square around (x, y). With half 1 that is 9
// pixels.
int count(const QImage& image, QRgb color, int x, int y, int half)
{
    int n = 0;
    for (int j = y - half; j <= y + half; ++j)
        for (int i = x - half; i <= x + half; ++i)
            n += (image.pixel(i, j) & 0xFFFFFF) == color;
    return n;
}

} // namespace

// The trend chart: dots where the axes put them, the day-best line, the
// band, on screen and on paper, and the dot under a position.
class TrendChartTest : public QObject {
    Q_OBJECT

private slots:
    void dotsLineAndBandLieWhereTheAxesPutThem()
    {
        const auto trend = knownTrend();
        QImage image(740, 480, QImage::Format_RGB32);
        image.fill(Qt::white);
        TrendScale scale;
        {
            QPainter painter(&image);
            auto surface = Surface::screen(painter);
            scale = drawTrendChart(surface, { 10, 10, 730, 470 }, { &trend, "Skater", "stamp" });
        }
        // 60 px of value labels, 15 px right, 44 px of title and legend, 52 px of dates
        // and stamp
        QCOMPARE(scale.plot, (Rect { 70, 54, 715, 418 }));
        // values 400 .. 518.3 with a 25th of room, on ticks of 20 W; dates with 40 / 25
        // days of room
        const double first = kMorning - 40.0 * kDay / 25;
        const double last = kMorning + 40.0 * kDay + 40.0 * kDay / 25;
        auto x
            = [&](double t) { return 70 + int(std::lround((t - first) / (last - first) * 645)); };
        // Values 400..518.3 with 4.7 of margin round out to 380..540 on 20 W ticks, mapped over
        // 364 px (418 - 54).
        auto y = [](double v) { return 418 - int(std::lround((v - 380) / 160 * 364)); };
        for (const auto& point : trend.points) {
            QCOMPARE(scale.x(point.testDateTime), x(point.testDateTime));
            QCOMPARE(scale.y(point.value), y(point.value));
            QCOMPARE(image.pixel(x(point.testDateTime), y(point.value)) & 0xFFFFFF, kDot);
        }
        const int x2 = x(kMorning + 14 * kDay);
        const int x3 = x(kMorning + 40 * kDay);
        // The day-best line runs from the 500 W point to the 480 W point of the last day, so it
        // passes the midpoint of the two.
        QVERIFY(count(image, kLine, (x2 + x3) / 2, (y(500) + y(480)) / 2, 1) > 0);
        QCOMPARE(image.pixel(x2, y(495)) & 0xFFFFFF, kBand); // 500 +- 18.3
        // 465 W lies below 500 - 18.3 = 481.7, so it is outside the band.
        QCOMPARE(image.pixel(x2, y(465)) & 0xFFFFFF, kWhite);
        QCOMPARE(image.pixel(x3 - 2, y(455)) & 0xFFFFFF, kBand); // 470 +- 18.3
    }

    void thePaperPageUsesTheSameDrawing()
    {
        const auto trend = knownTrend();
        QImage image(740, 580, QImage::Format_RGB32);
        image.fill(Qt::white);
        TrendScale scale;
        {
            QPainter painter(&image);
            auto paper = Surface::paper(painter, 4.0); // 0.4 px per 0.1 mm
            scale = drawTrendPage(paper, { &trend, "Skater", "stamp" });
        }
        // Paper coordinates are in tenths of a millimetre with y growing upward. The 0.4 px per
        // unit and the sign flip turn them into image pixels, and the 580 px height holds the
        // lowest plot edge.
        QCOMPARE(scale.plot, (Rect { 156, -114, 1761, -1265 }));
        for (const auto& point : trend.points) {
            const int x = int(scale.x(point.testDateTime) * 0.4);
            const int y = int(-scale.y(point.value) * 0.4);
            // All 9 pixels of the 3×3 square must be dot coloured.
            QVERIFY(count(image, kDot, x, y, 1) == 9);
        }
    }

    void theDotUnderAPositionIsFound()
    {
        const auto trend = knownTrend();
        // A scale built by hand keeps this test independent of the drawing layout.
        const TrendScale scale { { 70, 54, 715, 430 }, kMorning - kDay, kMorning + 41 * kDay, 400.0,
            520.0 };
        const auto& third = trend.points[3];
        const int x = scale.x(third.testDateTime);
        const int y = scale.y(third.value);
        // (x + 2, y - 2) is about 2.8 px from dot 3, inside radius 4; (x + 5, y) is 5 px away,
        // outside it.
        QCOMPARE(trendPointAt(trend, scale, x + 2, y - 2, 4), std::optional<std::size_t>(3));
        QCOMPARE(trendPointAt(trend, scale, x + 5, y, 4), std::optional<std::size_t>());
        // between two dots of one day, the nearer one
        const int y400 = scale.y(400);
        const int y420 = scale.y(420);
        // A third of the way from the 420 W dot to the 400 W dot of the same day is nearer the 420
        // W dot, which is row index 2.
        QCOMPARE(trendPointAt(trend, scale, scale.x(kMorning), y420 + (y400 - y420) / 3, 40),
            std::optional<std::size_t>(2));
    }

    void anEmptyTrendDrawsItsFrame()
    {
        QImage image(740, 480, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        const qv::analysis::Trend empty;
        const TrendScale scale = drawTrendChart(surface, { 10, 10, 730, 470 }, { &empty, "", "" });
        // The frame's left edge is black at plot.left even with no points.
        QCOMPARE(image.pixel(scale.plot.left, 200) & 0xFFFFFF, QRgb(0));
        QCOMPARE(trendPointAt(empty, scale, 100, 100, 50), std::optional<std::size_t>());
    }
};

QTEST_MAIN(TrendChartTest)
#include "TrendChartTest.moc"
