// The curve graph's cursors and Cut without the widget: a cursor never
// passes the other or leaves the window, the pointer's pixel maps to its
// sample, and Cut keeps exactly the samples between the cursors.
#include "app/CurveCursors.h"

#include "core/MeasurementRecord.h"

#include <gtest/gtest.h>

#include <memory>

using qv::app::CurveCursors;
using Step = CurveCursors::Step;

TEST(CurveCursors, StepsStopAtTheWindowAndAtTheOtherCursor)
{
    const struct {
        CurveCursors before;
        Step step;
        bool moved;
        int32_t left, right;
    } cases[] = {
        { { 10, 20, 12, 18 }, Step::LeftLeft, true, 11, 18 },
        { { 10, 20, 10, 18 }, Step::LeftLeft, false, 10, 18 }, // at the window's start
        { { 10, 20, 16, 17 }, Step::LeftRight, false, 16, 17 }, // next to the right cursor
        { { 10, 20, 15, 17 }, Step::LeftRight, true, 16, 17 },
        { { 10, 20, 15, 16 }, Step::RightLeft, false, 15, 16 },
        { { 10, 20, 15, 20 }, Step::RightRight, false, 15, 20 }, // at the window's end
        { { 10, 20, 15, 19 }, Step::RightRight, true, 15, 20 },
    };
    for (const auto& c : cases) {
        CurveCursors cursors = c.before;
        EXPECT_EQ(cursors.step(c.step), c.moved);
        EXPECT_EQ(cursors.left, c.left);
        EXPECT_EQ(cursors.right, c.right);
    }
}

TEST(CurveCursors, PointerPicksTheSampleUnderItAndKeepsTheCursorsInOrder)
{
    CurveCursors cursors { 100, 300, 120, 280 };
    // A plot from pixel 50 to 450 at 2 pixels a sample.
    EXPECT_EQ(cursors.sampleAt(50, 50, 450, 2.0), 100);
    EXPECT_EQ(cursors.sampleAt(51, 50, 450, 2.0), 100);
    EXPECT_EQ(cursors.sampleAt(449, 50, 450, 2.0), 299);
    EXPECT_EQ(cursors.sampleAt(450, 50, 450, 2.0), std::nullopt);
    EXPECT_EQ(cursors.sampleAt(49, 50, 450, 2.0), std::nullopt);
    EXPECT_EQ(cursors.sampleAt(60, 50, 450, 0.0), std::nullopt); // no scale yet

    EXPECT_FALSE(cursors.placeLeft(280)); // onto the right cursor
    EXPECT_FALSE(cursors.placeLeft(120)); // where it is
    EXPECT_TRUE(cursors.placeLeft(150));
    EXPECT_FALSE(cursors.placeRight(150));
    EXPECT_TRUE(cursors.placeRight(151));
    EXPECT_EQ(cursors.left, 150);
    EXPECT_EQ(cursors.right, 151);

    // A push reaching past the window is clipped to it.
    EXPECT_TRUE(cursors.span(90, 210));
    EXPECT_EQ(cursors.left, 100);
    EXPECT_EQ(cursors.right, 210);
    EXPECT_FALSE(cursors.span(90, 210));
    EXPECT_FALSE(cursors.span(300, 320)); // outside the window

    cursors.zoom();
    EXPECT_EQ(cursors.windowStart, 100);
    EXPECT_EQ(cursors.windowEnd, 210);
}

TEST(CurveCursors, CutKeepsTheSamplesBetweenTheCursors)
{
    auto record = std::make_unique<qv::core::MeasurementRecord>();
    const int attempt = 1;
    for (int32_t i = 0; i <= 1000; ++i) {
        record->samples.force(attempt)[i] = i;
        record->samples.speed(attempt)[i] = -i;
    }
    record->sampleCount[attempt] = 1000;
    const uint64_t generation = record->generation;

    CurveCursors cursors { 0, 1000, 250, 400 };
    ASSERT_TRUE(cursors.cut(*record, attempt));
    EXPECT_EQ(record->sampleCount[attempt], 150);
    for (int32_t i = 0; i <= 150; ++i) {
        ASSERT_EQ(record->samples.force(attempt)[i], 250 + i) << i;
        ASSERT_EQ(record->samples.speed(attempt)[i], -(250 + i)) << i;
    }
    EXPECT_GT(record->generation, generation); // drawn and analysed again
    EXPECT_EQ(cursors.windowStart, 0);
    EXPECT_EQ(cursors.windowEnd, 150);
    EXPECT_EQ(cursors.left, 0);
    EXPECT_EQ(cursors.right, 150);

    CurveCursors none { 0, 10, 0, 10 };
    EXPECT_FALSE(none.cut(*record, -1));
    EXPECT_FALSE(none.cut(*record, qv::core::kMaxAttempts));
}
