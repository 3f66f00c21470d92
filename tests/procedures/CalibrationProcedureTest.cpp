/*
 * Runs CalibrationProcedure steps (offset, force, speed) against a UnitBench and, for exact sample
 * control, a ScriptedPort. go() starts a step's acquisition, tick() is then polled until it
 * returns Done or Failed, and a finished step writes its constant into the current CalibrationSet.
 * The tests check the Go and OK enable rules and flagging a moving plate. They also check that
 * silence, unplugging or an absent unit leave the constant unchanged, that a zero average keeps
 * the old factor, and that only samples 10 to 29 of a step are averaged.
 */
#include "procedures/CalibrationProcedure.h"

#include "UnitBench.h"

#include "../link/ScriptedPort.h"
#include "link/FrameFormat.h"

using namespace qv;
using procedures::CalibrationProcedure;
using procedures::CalibrationStep;
using procedures::StepStatus;
using procedures::StepTick;

namespace {

// Ticks until the step leaves Waiting and returns that final tick's result.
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
    EXPECT_EQ(b.record().attemptCount.load(), 4); // the shown measurement stays
    // OK stays disabled until a step has completed.
    EXPECT_FALSE(calibration.okEnabled());

    ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
    EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::InProgress);
    EXPECT_TRUE(calibration.goEnabled(CalibrationStep::Offset)); // stays enabled while it runs
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    // The offset step averages the empty plate's channel 1, here 150.
    EXPECT_EQ(b.calibration().forceOffset, 150.0f);
    EXPECT_EQ(calibration.workingOffset(), 150.0f);
    EXPECT_TRUE(calibration.goEnabled(CalibrationStep::Offset)); // a finished step can be repeated
    EXPECT_FALSE(calibration.plateMoved());
    EXPECT_TRUE(calibration.okEnabled());
    EXPECT_FALSE(b.unitLink->acquisitionActive());

    b.unit->setWeight(50.0);
    ASSERT_TRUE(calibration.go(CalibrationStep::Force, 50, 20));
    EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Force));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    // 50 kg × 9.81 over 650 - 150 = 500 counts gives 0.981.
    EXPECT_EQ(b.calibration().forceFactor, 50.0f * 9.81f / 500.0f);
    EXPECT_NEAR(b.calibration().forceFactor, 0.981f, 1e-6);

    b.unit->setWeight(0.0);
    b.unit->setSpeed(20.0);
    ASSERT_TRUE(calibration.go(CalibrationStep::Speed, 50, 20));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    // Channel 2 at 300 at 20 km/h gives 300 × 20 = 6000.
    EXPECT_EQ(b.calibration().speedFactor, 6000.0f);
    EXPECT_TRUE(calibration.goEnabled(CalibrationStep::Speed));
    for (CalibrationStep step :
        { CalibrationStep::Offset, CalibrationStep::Force, CalibrationStep::Speed })
        EXPECT_EQ(calibration.status(step), StepStatus::Done);
    EXPECT_STREQ(procedures::stepStatusText(StepStatus::Done), "Done");
}

// A still plate with a noisy converter passes; pushes on it are flagged, and
// the step run again once the plate is still finds the offset.
TEST(CalibrationProcedure, AnOffsetTakenOnAMovingPlateIsFlaggedAndCanBeRepeated)
{
    struct Case {
        const char* name;
        double noise;
        bool moved;
    };
    // Noise of 10 keeps the spread within kStillSpread; noise of 200 exceeds it and sets
    // plateMoved.
    for (const Case& c : { Case { "still, noisy", 10.0, false }, Case { "moving", 200.0, true } }) {
        SCOPED_TRACE(c.name);
        UnitBench b({ 150.0, 0.981, 6000.0 });
        b.unit->setNoise(c.noise);
        CalibrationProcedure calibration(*b.workspace, *b.unitLink);
        ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
        ASSERT_EQ(runStep(calibration), StepTick::Done);
        EXPECT_EQ(calibration.plateMoved(), c.moved);
        EXPECT_EQ(calibration.lastSpread() > CalibrationProcedure::kStillSpread, c.moved);
        // The repeat runs with no noise, so the plate reads still and the offset comes out exactly
        // 150.
        b.unit->setNoise(0.0);
        ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
        ASSERT_EQ(runStep(calibration), StepTick::Done);
        EXPECT_FALSE(calibration.plateMoved());
        EXPECT_EQ(b.calibration().forceOffset, 150.0f);
    }
}

TEST(CalibrationProcedure, GoWhileAStepRunsFailsAndLeavesTheStepAlone)
{
    // Scale 0.05 slows the unit enough that the step is still running when Go is pressed a second
    // time.
    UnitBench b({ 150.0, 0.981, 6000.0 }, 0.05); // slow enough to press Go twice
    CalibrationProcedure calibration(*b.workspace, *b.unitLink);
    ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
    EXPECT_FALSE(calibration.go(CalibrationStep::Offset, 50, 20));
    EXPECT_EQ(calibration.runningStep(), CalibrationStep::Offset);
    EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::InProgress);
    EXPECT_TRUE(b.unitLink->acquisitionActive());
    // Speeding the unit up lets the first step finish normally.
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
    for (const bool midStep : { false, true }) {
        SCOPED_TRACE(midStep ? "unit falls silent during the step: Error at the tick limit"
                             : "silent unit: Error after 50 ticks");
        // At 1000 frames per simulated second, scale 0.05 gives 50 frames per real second, hence
        // 800 ms for 40.
        UnitBench b({}, 0.05); // 40 samples take 800 ms
        if (!midStep)
            b.unit->setSilent(true);
        CalibrationProcedure calibration(*b.workspace, *b.unitLink);
        ASSERT_TRUE(calibration.go(CalibrationStep::Force, 50, 20));
        if (midStep) {
            // some samples, then silence
            ASSERT_TRUE(UnitBench::tickUntil(
                [&] { return b.workspace->calibrationControl.storedCount.load() > 0; }, 1));
            b.unit->setSilent(true);
        }
        int ticks = 0;
        StepTick result = StepTick::Waiting;
        // The 100-tick cap stops the loop if the step never fails.
        while (result == StepTick::Waiting && ticks < 100) {
            result = calibration.tick();
            ++ticks;
        }
        EXPECT_EQ(result, StepTick::Failed);
        // Both cases give 50 Waiting ticks, then Failed on the 51st.
        EXPECT_EQ(ticks, 51);
        EXPECT_FALSE(calibration.unitFailed());
        EXPECT_EQ(calibration.status(CalibrationStep::Force), StepStatus::Error);
        EXPECT_FALSE(calibration.goEnabled(CalibrationStep::Force));
        // The factor stays at 1.0, the value it had before the step.
        EXPECT_EQ(b.calibration().forceFactor, 1.0f);
        EXPECT_FALSE(calibration.okEnabled());
        EXPECT_FALSE(b.unitLink->acquisitionActive());
        EXPECT_EQ(calibration.progress(), 0);
    }
    {
        SCOPED_TRACE("unplugged during a step: Error at once");
        UnitBench b({}, 0.01);
        CalibrationProcedure calibration(*b.workspace, *b.unitLink);
        ASSERT_TRUE(calibration.go(CalibrationStep::Offset, 50, 20));
        // Unplugging is detected as a lost unit, and the very next tick fails with unitFailed set,
        // unlike the silent cases.
        b.unit->setPlugged(false);
        ASSERT_TRUE(UnitBench::tickUntil([&] { return b.unitLink->unitLost(); }, 1));
        EXPECT_EQ(calibration.tick(), StepTick::Failed);
        EXPECT_TRUE(calibration.unitFailed());
        EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::Error);
        // The offset keeps the bench's starting value of 148.
        EXPECT_EQ(b.calibration().forceOffset, 148.0f);
    }
    {
        SCOPED_TRACE("unit absent on Go");
        UnitBench b;
        // A unit in use cannot be opened, so Go fails and the step stays NotDone.
        b.unit->setInUse(true);
        CalibrationProcedure calibration(*b.workspace, *b.unitLink);
        EXPECT_FALSE(calibration.go(CalibrationStep::Offset, 50, 20));
        EXPECT_EQ(calibration.status(CalibrationStep::Offset), StepStatus::NotDone);
    }
}

TEST(CalibrationProcedure, AverageOfZeroKeepsTheFactor)
{
    // With offset 0 and the plate reading 0, the average above the offset is 0. The factor 1.25 is
    // kept and the step still counts as Done.
    UnitBench b({ 0.0, 0.981, 6000.0 }); // plate reads 0 with no load
    b.calibration().forceOffset = 0.0f;
    b.calibration().forceFactor = 1.25f;
    CalibrationProcedure calibration(*b.workspace, *b.unitLink);
    ASSERT_TRUE(calibration.go(CalibrationStep::Force, 50, 20));
    ASSERT_EQ(runStep(calibration), StepTick::Done);
    EXPECT_EQ(b.calibration().forceFactor, 1.25f);
    EXPECT_EQ(calibration.status(CalibrationStep::Force), StepStatus::Done);
}

// Of the 41 samples a step stores only positions 10 to 29 count: the ten
// before them and the eleven after carry other values. Inside the window
// the signal alternates around the value the step must find.
TEST(CalibrationProcedure, AveragesPositionsTenToTwentyNineOnly)
{
    struct Case {
        CalibrationStep step;
        int32_t ch1;
        int32_t ch2;
        // The member pointer names which CalibrationSet value each case checks.
        float core::CalibrationSet::*field;
        float expected;
    };
    const Case cases[] = {
        { CalibrationStep::Offset, 150, 0, &core::CalibrationSet::forceOffset, 150.0f },
        // working offset 150: 650 raw is 500 above it
        { CalibrationStep::Force, 650, 0, &core::CalibrationSet::forceFactor,
            50.0f * 9.81f / 500.0f },
        { CalibrationStep::Speed, 0, 300, &core::CalibrationSet::speedFactor, 6000.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        core::Workspace workspace;
        // The force case measures against this offset: 650 - 150 = 500 counts.
        workspace.settings.currentCalibration.forceOffset = 150.0f;
        auto owned = std::make_unique<ScriptedPort>();
        ScriptedPort& port = *owned;
        link::UnitLink unitLink(workspace, std::move(owned));
        CalibrationProcedure calibration(workspace, unitLink);
        ASSERT_TRUE(calibration.go(c.step, 50, 20));
        // bytes that come before the reader's purge would be dropped
        ASSERT_TRUE(UnitBench::tickUntil([&] { return port.purges.load() >= 2; }, 1));

        std::vector<uint8_t> bytes;
        // Frames 0–9 carry 4000 and frames 30–44 carry 1, so either would shift the average.
        // Inside the window, swings of +10 on even k and -10 on odd k cancel over 20 frames, so
        // only the window's exact mean gives the expected value. A channel at 0 gets no swing.
        for (int32_t k = 0; k < 45; ++k) {
            const bool inside = k >= 10 && k < 30;
            const int32_t swing = k % 2 == 0 ? 10 : -10;
            const int32_t other = k < 10 ? 4000 : 1;
            const auto frame = inside ? link::encodeFrame(c.ch1 + (c.ch1 != 0 ? swing : 0),
                                   c.ch2 + (c.ch2 != 0 ? swing : 0))
                                      : link::encodeFrame(other, other);
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        port.feed(bytes);
        StepTick result = StepTick::Waiting;
        ASSERT_TRUE(UnitBench::tickUntil(
            [&] {
                result = calibration.tick();
                return result != StepTick::Waiting;
            },
            1));
        EXPECT_EQ(result, StepTick::Done);
        // For example, in the speed case channel 2 averages 300 over the window, so the factor is
        // 300 × 20 = 6000.
        EXPECT_EQ(workspace.settings.currentCalibration.*c.field, c.expected);
    }
}
