/*
 * Checks the live check's formatted readings and its handling of a unit that is unplugged or falls
 * silent, and the weighing step's mean, its states and its buttons. Each test builds a UnitBench,
 * sets the hidden constants and the calibration, and ticks the procedure until a condition holds.
 * Both procedures are expected to stop the link's acquisition when they end.
 */
#include "procedures/LiveCheck.h"
#include "procedures/Weighing.h"

#include "UnitBench.h"

#include <clocale>

using namespace qv;
using procedures::StepStatus;
using procedures::StepTick;

TEST(LiveCheck, ShowsForceInKpAndSpeedInKmh)
{
    // The C numeric locale keeps the decimal point, so the expected strings match whatever locale
    // the machine has.
    std::setlocale(LC_NUMERIC, "C");
    struct Case {
        int32_t liveForce;
        int32_t liveSpeed;
        const char* force;
        const char* speed;
    };
    // The cases fit force times factor over 9.81, so 500 × 0.981 / 9.81 = 50.0, and speed factor
    // over the value, so 6000 / 300 = 20, with 0 shown as 0; both fields are six characters,
    // right-aligned.
    const Case cases[] = {
        { 500, 300, "  50.0", "    20" },
        { 0, 0, "   0.0", "     0" }, // belt stopped: channel 2 of 0
        { -51, 6000, "  -5.1", "     1" },
    };
    UnitBench b;
    b.calibration().forceFactor = 0.981f;
    b.calibration().speedFactor = 6000.0f;
    procedures::LiveCheck check(*b.workspace, *b.unitLink);
    for (const Case& c : cases) {
        b.workspace->checkControl.liveForce = c.liveForce;
        b.workspace->checkControl.liveSpeed = c.liveSpeed;
        EXPECT_EQ(check.forceText(), c.force) << c.liveForce;
        EXPECT_EQ(check.speedText(), c.speed) << c.liveSpeed;
    }
}

// Unplugged, or silent for a second although it sends a thousand frames a
// second: either way the unit has gone, and the check closes the link.
TEST(LiveCheck, FollowsTheUnitAndTellsOnceWhenItGoes)
{
    for (const bool unplug : { true, false }) {
        SCOPED_TRACE(unplug ? "unplugged" : "falls silent");
        // The hidden constants match the calibration, so the readings equal the simulated 50 kg
        // and 20 km/h.
        UnitBench b({ 148.0, 0.981, 6000.0 });
        b.calibration() = { 148.0f, 0.981f, 10, 50, 6000.0f };
        b.unit->setWeight(50.0);
        b.unit->setSpeed(20.0);
        procedures::LiveCheck check(*b.workspace, *b.unitLink);
        ASSERT_TRUE(check.open());
        ASSERT_TRUE(UnitBench::tickUntil([&] {
            // A tick returns false while the unit is still there.
            EXPECT_FALSE(check.tick());
            return check.speedText() == "    20";
        }));
        EXPECT_EQ(check.forceText(), "  50.0");

        if (unplug)
            b.unit->setPlugged(false);
        else
            b.unit->setSilent(true);
        // The first tick after the unit goes returns true.
        EXPECT_TRUE(UnitBench::tickUntil([&] { return check.tick(); }));
        EXPECT_FALSE(check.tick()); // told once
        EXPECT_FALSE(b.unitLink->acquisitionActive());
        EXPECT_EQ(check.forceText(), "  50.0"); // the last values stay
    }
}

TEST(LiveCheck, ClosingLeavesAnotherAcquisitionRunning)
{
    UnitBench b;
    core::AcquisitionControl& other = b.workspace->testControl;
    other.mode = core::LiveMode;
    ASSERT_TRUE(b.unitLink->StartAcquisition(other));
    {
        procedures::LiveCheck check(*b.workspace, *b.unitLink);
        // The check must refuse to open over another acquisition, and its destruction at the end
        // of this scope must not stop that acquisition.
        EXPECT_FALSE(check.open());
    }
    EXPECT_TRUE(b.unitLink->acquisitionActive());
    b.unitLink->StopAcquisition();
}

TEST(Weighing, MeanOfTwoThousandSamplesGivesTheBodyWeight)
{
    // channel 1 constant at 700 with offset 148 and factor 1.2: 552 units
    UnitBench b({ 700.0, 0.981, 6000.0 });
    b.calibration().forceOffset = 148.0f;
    b.calibration().forceFactor = 1.2f;
    // A count of ten leaves no slot of that number, so the weighing must not write into a slot.
    b.record().attemptCount = 10; // ten attempts held: no slot of that number
    procedures::Weighing weighing(*b.workspace, *b.unitLink);
    EXPECT_FALSE(weighing.okEnabled());
    ASSERT_TRUE(weighing.go());
    EXPECT_EQ(weighing.status(), StepStatus::InProgress);
    EXPECT_FALSE(weighing.goEnabled());
    StepTick result = StepTick::Waiting;
    ASSERT_TRUE(UnitBench::tickUntil([&] {
        result = weighing.tick();
        return result != StepTick::Waiting;
    }));
    EXPECT_EQ(result, StepTick::Done);
    // The sum of 2000 readings of 552 units, times 1.2, divided by 2000 and by 9.81: 662.4 N,
    // about 67.5 kg.
    EXPECT_EQ(b.record().bodyWeight, 552.0f * 2000.0f * 1.2f / 2000.0f / 9.81f);
    EXPECT_NEAR(b.record().bodyWeight, 67.5f, 0.05f);
    EXPECT_TRUE(weighing.okEnabled());
    EXPECT_EQ(weighing.status(), StepStatus::Done);
    EXPECT_FALSE(b.unitLink->acquisitionActive());
}

// A unit that falls silent mid-weighing is waited for, past the silence
// that would count as gone elsewhere, until the operator cancels; one that
// is unplugged ends the weighing with "Error". Neither sets a body weight.
TEST(Weighing, UnpluggedUnitEndsInErrorSilentUnitWaits)
{
    UnitBench b({}, 0.5); // 2020 samples take 4 s
    procedures::Weighing weighing(*b.workspace, *b.unitLink);
    ASSERT_TRUE(weighing.go());
    ASSERT_TRUE(UnitBench::tickUntil([&] {
        EXPECT_EQ(weighing.tick(), StepTick::Waiting);
        // Progress above zero shows samples have started to arrive before the unit is silenced.
        return weighing.progress() > 0;
    }));
    b.unit->setSilent(true);
    int64_t frames = b.unitLink->framesDecoded();
    auto lastFrame = std::chrono::steady_clock::now();
    // Tracks the time of the last new frame so the wait runs past the silence limit measured from
    // the last frame actually decoded.
    ASSERT_TRUE(UnitBench::tickUntil([&] {
        EXPECT_EQ(weighing.tick(), StepTick::Waiting);
        const auto now = std::chrono::steady_clock::now();
        if (b.unitLink->framesDecoded() != frames) {
            frames = b.unitLink->framesDecoded();
            lastFrame = now;
        }
        return now - lastFrame > procedures::UnitWatch::kSilenceLimit;
    }));
    // Still in progress after the silence limit: the weighing does not treat silence as an end.
    EXPECT_EQ(weighing.status(), StepStatus::InProgress);
    EXPECT_LT(weighing.progress(), procedures::Weighing::kSamples);
    weighing.cancel();
    EXPECT_EQ(weighing.status(), StepStatus::NotDone);
    EXPECT_FALSE(b.unitLink->acquisitionActive());
    EXPECT_TRUE(weighing.goEnabled());

    b.unit->setSilent(false);
    ASSERT_TRUE(weighing.go());
    // Unplugged after go, so the error comes from the running weighing, not from go.
    b.unit->setPlugged(false);
    ASSERT_TRUE(UnitBench::tickUntil([&] { return weighing.tick() != StepTick::Waiting; }));
    EXPECT_EQ(weighing.status(), StepStatus::Error);
    EXPECT_TRUE(weighing.goEnabled());
    EXPECT_FALSE(weighing.okEnabled());
    EXPECT_FALSE(b.unitLink->acquisitionActive());
    EXPECT_EQ(b.record().bodyWeight, 0.0f);
}
