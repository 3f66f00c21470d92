#include "procedures/CalibrationProcedure.h"

#include "UnitBench.h"

using namespace qv;
using procedures::CalibrationProcedure;
using procedures::CalibrationStep;
using procedures::StepStatus;
using procedures::StepTick;

namespace {

StepTick runStep(CalibrationProcedure& calibration)
{
    StepTick result = StepTick::Waiting;
    UnitBench::tickUntil([&] {
        result = calibration.tick();
        return result != StepTick::Waiting;
    });
    return result;
}

} // namespace

TEST(CalibrationProcedure, EachStepFindsItsConstant)
{
    // channel 1 at 150 with the plate empty, 650 under 50 kg; channel 2 at 300 at 20 km/h
    UnitBench b({ 150.0, 0.981, 6000.0 });
    b.record().attemptCount = 4;
    CalibrationProcedure calibration(*b.workspace, *b.unitLink);
    EXPECT_EQ(b.record().attemptCount.load(), 0);
    EXPECT_FALSE(calibration.okEnabled());

    ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
    EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::InProgress);
    EXPECT_TRUE(calibration.goEnabled(CalibrationStep::Offset)); // stays enabled while it runs
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_EQ(b.calibration().forceOffset, 150.0f);
    EXPECT_EQ(calibration.workingOffset(), 150.0f);
    EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Offset));
    EXPECT_TRUE(calibration.okEnabled());
    EXPECT_FALSE(b.unitLink->acquisitionActive());

    b.unit->setWeight(50.0);
    ASSERT_TRUE(calibration.go(CalibrationStep::Force, 50, 20));
    EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Force));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_EQ(b.calibration().forceFactor, 50.0f * 9.81f / 500.0f);
    EXPECT_NEAR(b.calibration().forceFactor, 0.981f, 1e-6);

    b.unit->setWeight(0.0);
    b.unit->setSpeed(20.0);
    ASSERT_TRUE(calibration.go(CalibrationStep::Speed, 50, 20));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_EQ(b.calibration().speedFactor, 6000.0f);
    EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Speed));
    for (CalibrationStep step :
        { CalibrationStep::Offset, CalibrationStep::Force, CalibrationStep::Speed })
        EXPECT_EQ(calibration.status(step), StepStatus::Done);
    EXPECT_STREQ(procedures::stepStatusText(StepStatus::Done), "Done");
}

TEST(CalibrationProcedure, GoWhileAStepRunsFailsAndLeavesTheStepAlone)
{
    UnitBench b({ 150.0, 0.981, 6000.0 }, 0.05); // slow enough to press Go twice
    CalibrationProcedure calibration(*b.workspace, *b.unitLink);
    ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
    EXPECT_FALSE(calibration.go(CalibrationStep::Offset, 50, 20));
    EXPECT_EQ(calibration.runningStep(), CalibrationStep::Offset);
    EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::InProgress);
    EXPECT_TRUE(b.unitLink->acquisitionActive());
    b.unit->setTimeScale(20.0);
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_EQ(b.calibration().forceOffset, 150.0f);
}

TEST(CalibrationProcedure, SpeedStepKeepsForceGoDisabledUntilAnOffsetStepCompletes)
{
    UnitBench b;
    b.unit->setSpeed(20.0);
    CalibrationProcedure calibration(*b.workspace, *b.unitLink);
    ASSERT_TRUE(calibration.go(CalibrationStep::Speed, 50, 20));
    EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Force));
    EXPECT_TRUE(calibration.goEnabled(CalibrationStep::Speed));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Force));
    ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_TRUE(calibration.goEnabled(CalibrationStep::Force));
}

TEST(CalibrationProcedure, FailuresLeaveTheValueAlone)
{
    {
        SCOPED_TRACE("silent unit: Error after 50 ticks");
        UnitBench b;
        b.unit->setSilent(true);
        CalibrationProcedure calibration(*b.workspace, *b.unitLink);
        ASSERT_TRUE(calibration.go(CalibrationStep::Force, 50, 20));
        int ticks = 0;
        StepTick result = StepTick::Waiting;
        while (result == StepTick::Waiting && ticks < 100) {
            result = calibration.tick();
            ++ticks;
        }
        EXPECT_EQ(result, StepTick::Failed);
        EXPECT_EQ(ticks, 51);
        EXPECT_FALSE(calibration.unitFailed());
        EXPECT_EQ(calibration.status(CalibrationStep::Force), StepStatus::Error);
        EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Force));
        EXPECT_EQ(b.calibration().forceFactor, 1.0f);
        EXPECT_FALSE(calibration.okEnabled());
        EXPECT_FALSE(b.unitLink->acquisitionActive());
    }
    {
        SCOPED_TRACE("unplugged during a step: Error at once");
        UnitBench b({}, 0.01);
        CalibrationProcedure calibration(*b.workspace, *b.unitLink);
        ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
        b.unit->setPlugged(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_EQ(calibration.tick(), StepTick::Failed);
        EXPECT_TRUE(calibration.unitFailed());
        EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::Error);
        EXPECT_EQ(b.calibration().forceOffset, 148.0f);
    }
    {
        SCOPED_TRACE("unit absent on Go");
        UnitBench b;
        b.unit->setInUse(true);
        CalibrationProcedure calibration(*b.workspace, *b.unitLink);
        EXPECT_FALSE(calibration.go(CalibrationStep::Offset, 50, 20));
        EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::NotDone);
    }
}

TEST(CalibrationProcedure, AverageOfZeroKeepsTheFactor)
{
    UnitBench b({ 0.0, 0.981, 6000.0 }); // plate reads 0 with no load
    b.calibration().forceOffset = 0.0f;
    b.calibration().forceFactor = 1.25f;
    CalibrationProcedure calibration(*b.workspace, *b.unitLink);
    ASSERT_TRUE(calibration.go(CalibrationStep::Force, 50, 20));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_EQ(b.calibration().forceFactor, 1.25f);
    EXPECT_EQ(calibration.status(CalibrationStep::Force), StepStatus::Done);
}
