/*
 * Paints the athlete screen into a white image and counts pixels of exact colours in the boxes the
 * renderer reports. This checks that each figure is drawn in its rating's colour and no other,
 * that figure boxes stay on screen and clear of the trace, that the newest trace point sits at the
 * right edge, and that a waiting line replaces everything else.
 */
#include "render/AthleteScreen.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <vector>

using namespace qv::render;
using qv::analysis::TargetRating;

namespace {

// Counts pixels exactly equal to color; QRect's bottom and right are inclusive, so the loops cover
// the whole box.
int pixelsOf(const QImage& image, const QRect& box, const QColor& color)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

// A white RGB32 background means any counted colour was painted by drawAthleteScreen.
QImage drawn(const AthleteScreenContent& content, QSize size = { 960, 540 })
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawAthleteScreen(painter, image.rect(), content);
    return image;
}

} // namespace

// The skater's screen: each figure in its target's colour in its own box,
// the trace scrolling in from the right at its force.
class AthleteScreenTest : public QObject {
    Q_OBJECT

private slots:
    // One figure per rating: each box must hold more than 50 pixels of its own colour and none of
    // another rated colour.
    void eachFigureInItsTargetsColour()
    {
        AthleteScreenContent content;
        content.heading = QStringLiteral("Attempt 1: push 12");
        content.time = QStringLiteral("12.0 s   18.0 s left");
        const TargetRating ratings[] { TargetRating::Inside, TargetRating::Near,
            TargetRating::Outside, TargetRating::Unrated };
        for (const TargetRating r : ratings)
            content.figures.push_back(
                { QStringLiteral("Figure"), QStringLiteral("888 N"), QStringLiteral("detail"), r });
        const QImage image = drawn(content);
        const int n = int(content.figures.size());
        for (int i = 0; i < n; ++i) {
            const QRect box = athleteFigureRect(image.rect(), i, n);
            const QColor own = targetColor(ratings[i]);
            QVERIFY2(pixelsOf(image, box, own) > 50, qPrintable(QString::number(i)));
            for (const TargetRating other : ratings)
                if (targetColor(other) != own && other != TargetRating::Unrated)
                    QCOMPARE(pixelsOf(image, box, targetColor(other)), 0);
        }
        // the figures' boxes stay inside the screen and apart from the trace
        const QRect last = athleteFigureRect(image.rect(), n - 1, n);
        QVERIFY(image.rect().contains(last));
        QVERIFY(!athleteTraceRect(image.rect()).intersects(athleteFigureRect(image.rect(), 0, n)));
    }

    void theTraceEndsAtTheRightEdgeAtItsForce()
    {
        AthleteScreenContent content;
        content.heading = QStringLiteral("Attempt 1");
        const std::vector<float> force(1000, 1000.0f); // a second of 1000 N
        // 1000 samples of a 5000-sample window: one second drawn, four still empty.
        content.trace = force;
        content.traceSamples = 5000;
        content.traceTop = 2000.0;
        const QImage image = drawn(content);
        const QRect trace = athleteTraceRect(image.rect());
        // 1000 N on a 2000 N top lies at half the trace height.
        const int middle = trace.bottom() - trace.height() / 2;
        // A 15 × 7 box ending five pixels before the right edge, around that height.
        const QRect newest(trace.right() - 20, middle - 3, 15, 7);
        const QRect older(trace.left() + 10, trace.top(), trace.width() / 2, trace.height());
        QVERIFY(pixelsOf(image, newest, kAthleteTrace) > 10);
        QCOMPARE(pixelsOf(image, older, kAthleteTrace), 0); // four seconds not yet recorded
    }

    void waitingDrawsOnlyItsLine()
    {
        AthleteScreenContent content;
        content.waiting = QStringLiteral("Waiting for a force or power test");
        // A full trace is given, so any trace pixels would show that waiting failed to suppress
        // it.
        const std::vector<float> force(5000, 1000.0f);
        content.trace = force;
        const QImage image = drawn(content);
        QCOMPARE(pixelsOf(image, image.rect(), kAthleteTrace), 0);
        QVERIFY(pixelsOf(image, image.rect(), kAthleteText) > 50);
    }
};

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this file.
QTEST_MAIN(AthleteScreenTest)
#include "AthleteScreenTest.moc"
