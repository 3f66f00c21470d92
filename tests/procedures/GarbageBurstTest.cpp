#include "procedures/ForceTestProcedure.h"

#include "UnitBench.h"

using namespace qv;

// Garbage bytes between frames are skipped and counted, and a frame broken
// by them is never completed from garbage. Only garbage that happens to
// carry the four markers in order passes as a frame (one four-byte run in
// 256 does): the stored pairs that differ from what the unit sent stay
// within that chance.
TEST(GarbageBursts, CountFramingErrorsAndCompleteNoBrokenFrame)
{
    UnitBench b;
    b.calibration() = { 148.0f, 0.981f, 2, 0, 6000.0f };
    b.unit->setWeight(50.0); // 500 units above the offset
    b.unit->setSpeed(20.0); // channel 2 at 300
    procedures::ForceTestProcedure test(*b.workspace, *b.unitLink);
    ASSERT_TRUE(test.perform(0));
    ASSERT_TRUE(test.start());
    int garbage = 0;
    ASSERT_TRUE(UnitBench::tickUntil(
        [&] {
            const int burst = 37 + garbage % 5;
            b.unit->insertGarbage(burst);
            garbage += burst;
            return test.tick();
        },
        2));
    test.stop();
    test.exit();
    EXPECT_GT(b.unitLink->framingErrors(), 0);
    const int32_t n = b.record().sampleCount[0];
    ASSERT_EQ(n, 2000);
    int wrong = 0;
    for (int32_t i = 0; i <= n; ++i)
        wrong += b.record().samples.force(0)[i] != 500 || b.record().samples.speed(0)[i] != 300;
    EXPECT_LE(wrong, garbage / 128) << garbage << " garbage bytes";
}
