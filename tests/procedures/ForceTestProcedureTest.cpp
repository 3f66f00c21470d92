/*
 * Drives the force test procedure on a simulated unit and checks what it leaves in the workspace's
 * measurement record. Each test builds a Bench that owns a workspace, a simulated unit handed to a
 * unit link, and the procedure over both. The calls run in the order perform, start, tick until
 * enough samples or a stop, stop, then exit. Ignore, canStart and canIgnore are checked between
 * attempts. The record's attempt count, per-slot sample counts, saved flag, idle flag and
 * generation are read after each step.
 */
#include "procedures/ForceTestProcedure.h"

#include "UnitBench.h"

#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace qv;
using procedures::ForceTestProcedure;

namespace {

// A force test on the simulated unit, running 20 times faster than real time.
struct Bench {
    // Declared first so it is destroyed last: members go in reverse order, so the procedure and
    // the link, which hold references to the workspace, are gone before it.
    std::unique_ptr<core::Workspace> workspace = std::make_unique<core::Workspace>();
    // Points into the unit that unitLink owns after the move, so it is valid only while unitLink
    // lives.
    link::SimulatedUnit* unit = nullptr;
    std::unique_ptr<link::UnitLink> unitLink;
    std::unique_ptr<ForceTestProcedure> test;

    Bench()
    {
        auto owned = std::make_unique<link::SimulatedUnit>(5);
        // Taken before the move, because owned is empty once it has been moved into the link.
        unit = owned.get();
        unit->setTimeScale(20.0);
        unit->setSpeed(20.0);
        unitLink = std::make_unique<link::UnitLink>(*workspace, std::move(owned));
        test = std::make_unique<ForceTestProcedure>(*workspace, *unitLink);
        // Set after the procedure is built; perform copies it into the record's test calibration,
        // as the first test checks. The full-attempt test expects 1000 samples with the third
        // value at 1.
        workspace->settings.currentCalibration = { 148.0f, 0.981f, 1, 50, 6000.0f };
    }

    core::MeasurementRecord& record() { return workspace->record; }

    // Ticks until the reader has stored at least `samples` pairs or stopped.
    bool runUntil(int32_t samples)
    {
        // A ten-second real-time limit makes a stuck procedure fail the test instead of hanging
        // it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const bool stopped = test->tick();
            // Read after the tick so samples stored by this tick count, and indexed by the
            // selected attempt so later attempts are followed too.
            if (stopped || record().sampleCount[test->selectedAttempt()] >= samples)
                return stopped;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "the attempt never got there";
        return false;
    }

    void recordShortAttempt()
    {
        // ASSERT_TRUE here returns only from this helper; the calling test goes on.
        ASSERT_TRUE(test->start());
        runUntil(20);
        test->stop();
    }
};

} // namespace

TEST(ForceTestProcedure, FullAttemptKeepsTestTimeTimesThousand)
{
    Bench b;
    b.unit->setWeight(70.0); // well above the start force: the trigger fires at once
    ASSERT_TRUE(b.test->perform(1'700'000'000));
    EXPECT_EQ(b.record().attemptCount.load(), -1);
    EXPECT_EQ(b.record().testCalibration, b.workspace->settings.currentCalibration);
    EXPECT_EQ(b.record().testDateTime, 1'700'000'000);

    ASSERT_TRUE(b.test->start());
    EXPECT_EQ(b.record().testIdle, 0);
    // A million samples is never reached, so the loop ends only when the attempt stops on its own,
    // and true is expected.
    EXPECT_TRUE(b.runUntil(1'000'000)); // runs to its end
    b.test->stop();
    EXPECT_EQ(b.record().sampleCount[0], 1000);
    // 70 kg at 0.981 N per unit lies about 700 units above the offset.
    const int32_t* force = b.record().samples.force(0);
    EXPECT_NEAR(force[0], 700, 10);
    // Index 1000 is read while the count is 1000: the count holds the last stored index, which is
    // why an attempt with no samples shows -1.
    EXPECT_NEAR(force[1000], 700, 10);

    b.test->exit();
    // While attempts run, the count holds the last slot index; exit turns it into a count, here 0
    // to 1, and 9 to 10 after ten attempts.
    EXPECT_EQ(b.record().attemptCount.load(), 1);
    EXPECT_EQ(b.record().dataSaved, 0);
    EXPECT_EQ(b.record().testIdle, 1);
    EXPECT_FALSE(b.unitLink->acquisitionActive());
}

// Pictures drawn from the record are kept until its generation changes:
// every change of its samples, counts or test calibration must change it.
TEST(ForceTestProcedure, ChangesOfTheRecordChangeItsGeneration)
{
    Bench b;
    b.unit->setWeight(70.0);
    uint64_t seen = b.record().generation;
    // Compares with the generation seen at the last check and then updates it, so each check sees
    // only the change since the previous step.
    auto changed = [&] {
        const bool c = b.record().generation != seen;
        seen = b.record().generation;
        return c;
    };
    ASSERT_TRUE(b.test->perform(0));
    EXPECT_TRUE(changed()) << "a new test calibration";
    ASSERT_TRUE(b.test->start());
    EXPECT_TRUE(changed()) << "a slot recorded over";
    b.runUntil(20);
    EXPECT_TRUE(changed()) << "ticks";
    b.test->stop();
    EXPECT_TRUE(changed()) << "the count settled";
    b.test->exit();
}

TEST(ForceTestProcedure, AttemptCountsThroughIgnoreAndExit)
{
    {
        SCOPED_TRACE("perform, start, stop, ignore, exit");
        Bench b;
        b.unit->setWeight(70.0);
        ASSERT_TRUE(b.test->perform(0));
        b.recordShortAttempt();
        // Ignore is offered after an attempt and withdrawn once used.
        EXPECT_TRUE(b.test->canIgnore());
        b.test->ignore();
        EXPECT_FALSE(b.test->canIgnore());
        b.test->exit();
        EXPECT_EQ(b.record().attemptCount.load(), 0);
        EXPECT_EQ(b.record().dataSaved, 1);
    }
    {
        SCOPED_TRACE("three attempts, ignore, exit");
        Bench b;
        b.unit->setWeight(70.0);
        ASSERT_TRUE(b.test->perform(0));
        for (int i = 0; i < 3; ++i)
            b.recordShortAttempt();
        b.test->ignore();
        b.test->exit();
        // Three attempts fill slots 0 to 2; ignore drops one, and exit counts the two left.
        EXPECT_EQ(b.record().attemptCount.load(), 2);
    }
    {
        SCOPED_TRACE("exit right after perform");
        Bench b;
        ASSERT_TRUE(b.test->perform(0));
        b.test->exit();
        EXPECT_EQ(b.record().attemptCount.load(), -1);
        EXPECT_EQ(b.record().dataSaved, 1); // an empty test leaves nothing to save
        EXPECT_FALSE(b.unitLink->acquisitionActive());
    }
}

TEST(ForceTestProcedure, StopBeforeStartForceLeavesMinusOneAndNextStartTakesNextSlot)
{
    Bench b; // empty plate: the start force is never reached
    ASSERT_TRUE(b.test->perform(0));
    ASSERT_TRUE(b.test->start());
    // the trigger holds back what the unit sends
    const int64_t frames = b.unitLink->framesDecoded();
    // Waits for more than 20 decoded frames, with one-millisecond polls, to show the unit is
    // sending while nothing is stored.
    ASSERT_TRUE(UnitBench::tickUntil([&] { return b.unitLink->framesDecoded() > frames + 20; }, 1));
    // One tick lets the procedure see those frames before stop.
    b.test->tick();
    b.test->stop();
    EXPECT_EQ(b.record().sampleCount[0], -1);

    ASSERT_TRUE(b.test->start());
    // The empty slot 0 is not reused: the next start takes slot 1.
    EXPECT_EQ(b.test->selectedAttempt(), 1);
    b.test->stop();
    b.test->exit();
}

TEST(ForceTestProcedure, TenAttemptsFillEverySlotAndNoEleventhStarts)
{
    Bench b;
    b.unit->setWeight(70.0);
    ASSERT_TRUE(b.test->perform(0));
    for (int i = 0; i < 10; ++i)
        b.recordShortAttempt();
    EXPECT_FALSE(b.test->canStart());
    EXPECT_FALSE(b.test->start());
    // Before exit the count is still the last index, 9.
    EXPECT_EQ(b.record().attemptCount.load(), 9);
    b.test->exit();
    EXPECT_EQ(b.record().attemptCount.load(), 10);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_GT(b.record().sampleCount[slot], 0) << slot;
}

TEST(ForceTestProcedure, UnitThatCannotOpenLeavesTheRecordAlone)
{
    Bench b;
    b.record().attemptCount = 3;
    b.record().sampleCount[0] = 500;
    // A unit in use makes perform fail; the preset count 3 and sample count 500 must then survive
    // unchanged.
    b.unit->setInUse(true);
    EXPECT_FALSE(b.test->perform(0));
    EXPECT_EQ(b.test->state(), ForceTestProcedure::State::Idle);
    EXPECT_EQ(b.record().attemptCount.load(), 3);
    EXPECT_EQ(b.record().sampleCount[0], 500);
    EXPECT_FALSE(b.test->start());
}
