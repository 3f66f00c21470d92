/*
 * Checks the power test procedure on the simulated unit: perform opens and starts the first
 * attempt at once, START moves to the next slot, and exit turns the record's attempt index into a
 * count. PowerBench adds the procedure to UnitBench and sets the power test time, a calibration
 * test time and a weight. The tests tick the procedure until tick returns true, then stop and
 * exit, and check the record's counts, power flag, saved flag and the unit-failed state through
 * unplugging and a unit in use.
 */
#include "procedures/PowerTestProcedure.h"

#include "UnitBench.h"

using namespace qv;
using procedures::PowerTestProcedure;

namespace {

struct PowerBench : UnitBench {
    // Built after the UnitBench base, so the workspace and link it refers to already exist.
    PowerTestProcedure test { *workspace, *unitLink };

    PowerBench(int32_t powerTestTime, double timeScale = 20.0)
        : UnitBench({}, timeScale)
    {
        workspace->settings.powerTestTime = powerTestTime;
        // The test time here is 10, yet a 5-second power time gives 5000 samples, so the power
        // test time governs the attempt length.
        calibration().testTime = 10;
        unit->setWeight(30.0);
    }
};

} // namespace

TEST(PowerTestProcedure, FirstAttemptRecordsAtOnceForItsTime)
{
    struct Case {
        int32_t seconds;
        int32_t count;
    };
    // 70 s: the store's 61000 samples end it, STOP takes one off
    for (const Case c : { Case { 5, 5000 }, Case { 70, 60999 } }) {
        SCOPED_TRACE(c.seconds);
        // At 200 times real speed, 70 s takes about 0.35 s, well inside the 20-second limit below.
        PowerBench b(c.seconds, c.seconds == 70 ? 200.0 : 20.0);
        b.record().attemptCount = 3;
        ASSERT_TRUE(b.test.perform(1'700'000'000));
        // The preset 3 is replaced by 0: perform has already begun the first attempt.
        EXPECT_EQ(b.record().attemptCount.load(), 0);
        EXPECT_EQ(b.record().powerTest, 1);
        EXPECT_EQ(b.test.state(), PowerTestProcedure::State::Recording);
        EXPECT_TRUE(b.test.canStart());
        EXPECT_TRUE(b.test.canExit());
        EXPECT_FALSE(b.test.canIgnore());
        ASSERT_TRUE(
            UnitBench::tickUntil([&] { return b.test.tick(); }, 5, std::chrono::seconds(20)));
        EXPECT_FALSE(b.test.unitFailed());
        b.test.stop();
        EXPECT_EQ(b.record().sampleCount[0], c.count);
        b.test.exit();
        EXPECT_EQ(b.record().attemptCount.load(), 1);
        EXPECT_EQ(b.record().dataSaved, 0);
    }
}

TEST(PowerTestProcedure, StartDuringTheFirstAttemptBeginsTheSecondAtOnce)
{
    PowerBench b(5);
    ASSERT_TRUE(b.test.perform(0));
    ASSERT_TRUE(UnitBench::tickUntil([&] {
        b.test.tick();
        return b.record().sampleCount[0] >= 200;
    }));
    const int32_t seen = b.record().sampleCount[0];
    ASSERT_TRUE(b.test.start());
    EXPECT_EQ(b.test.selectedAttempt(), 1);
    EXPECT_EQ(b.record().attemptCount.load(), 1);
    // Starting the second attempt leaves the first one's samples as they were.
    EXPECT_EQ(b.record().sampleCount[0], seen);
    ASSERT_TRUE(UnitBench::tickUntil([&] {
        b.test.tick();
        return b.record().sampleCount[1] >= 100;
    }));
    b.test.stop();
    b.test.exit();
    EXPECT_EQ(b.record().attemptCount.load(), 2);
}

// START while unplugged opens nothing and changes nothing; plugged in
// again, the test goes on with the next attempt.
TEST(PowerTestProcedure, UnitUnpluggedMidAttemptKeepsWhatWasRecordedAndGoesOnWhenBack)
{
    // Sixty seconds keeps the attempt running until the unit is unplugged.
    PowerBench b(60);
    ASSERT_TRUE(b.test.perform(0));
    ASSERT_TRUE(UnitBench::tickUntil([&] {
        b.test.tick();
        return b.record().sampleCount[0] >= 500;
    }));
    b.unit->setPlugged(false);
    ASSERT_TRUE(UnitBench::tickUntil([&] { return b.test.tick(); }));
    EXPECT_TRUE(b.test.unitFailed());
    b.test.stop();
    // 499 is the index of the 500th sample, the least the wait above guarantees.
    EXPECT_GE(b.record().sampleCount[0], 499);
    EXPECT_FALSE(b.unitLink->acquisitionActive());
    const int32_t kept = b.record().sampleCount[0];
    EXPECT_TRUE(b.test.canStart());
    EXPECT_TRUE(b.test.canExit());
    EXPECT_FALSE(b.test.start()); // still unplugged
    EXPECT_TRUE(b.test.unitFailed());
    // The refused start leaves the attempt index and the link untouched.
    EXPECT_EQ(b.record().attemptCount.load(), 0);
    EXPECT_FALSE(b.unitLink->acquisitionActive());

    b.unit->setPlugged(true);
    ASSERT_TRUE(b.test.start());
    EXPECT_FALSE(b.test.unitFailed());
    EXPECT_EQ(b.test.selectedAttempt(), 1);
    ASSERT_TRUE(UnitBench::tickUntil([&] {
        b.test.tick();
        return b.record().sampleCount[1] >= 100;
    }));
    b.test.stop();
    // The samples kept from the broken attempt survive the next one.
    EXPECT_EQ(b.record().sampleCount[0], kept);
    b.test.exit();
    EXPECT_EQ(b.record().attemptCount.load(), 2);
    EXPECT_EQ(b.record().dataSaved, 0);
}

TEST(PowerTestProcedure, UnitThatCannotOpenLeavesTheRecordAlone)
{
    PowerBench b(5);
    b.record().attemptCount = 3;
    b.record().sampleCount[0] = 500;
    b.unit->setInUse(true);
    EXPECT_FALSE(b.test.perform(0));
    EXPECT_EQ(b.test.state(), PowerTestProcedure::State::Idle);
    EXPECT_EQ(b.record().attemptCount.load(), 3);
    EXPECT_EQ(b.record().sampleCount[0], 500);
    // A failed perform must not mark the record as a power test.
    EXPECT_EQ(b.record().powerTest, 0);
    EXPECT_FALSE(b.test.start());
}
