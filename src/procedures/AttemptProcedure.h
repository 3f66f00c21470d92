#pragma once

#include "UnitWatch.h"

#include "core/Workspace.h"

#include <cstdint>

namespace qv::link {
class UnitLink;
}

namespace qv::procedures {

// What the force and the power test share once the unit is open: START
// records into the next slot, the 100 ms tick follows the reader's count,
// STOP fixes the attempt's count, IGNORE discards the last attempt and EXIT
// closes the unit and counts the attempts held. A plain state machine on
// the user-interface thread; drawing and dialogs are the caller's.
class AttemptProcedure {
public:
    enum class State { Idle, Prepared, Recording, BetweenAttempts };

    AttemptProcedure(const AttemptProcedure&) = delete;
    AttemptProcedure& operator=(const AttemptProcedure&) = delete;

    // START. False (nothing changes) when START is not offered, or when the
    // unit that had gone cannot be opened again; once it can, the test goes
    // on with the next attempt and the attempts held stay.
    bool start();

    // The tick: takes over the reader's count for the attempt being
    // recorded. True when STOP is due: the acquisition has stopped, or the
    // unit has gone (then `unitFailed` is set).
    bool tick();

    void stop(); // STOP
    void ignore(); // IGNORE: once after each STOP
    void exit(); // EXIT

    State state() const { return state_; }
    int32_t selectedAttempt() const { return selectedAttempt_; }
    // START is offered while waiting for an attempt, during the first
    // attempt of a power test, also after the unit has gone, and not once
    // all ten slots are in use.
    bool canStart() const;
    bool canIgnore() const { return ignoreOffered_; }
    bool canExit() const;
    bool canStop() const { return state_ == State::Recording; }
    // The unit was unplugged or fell silent during an attempt.
    bool unitFailed() const { return unitFailed_; }

protected:
    AttemptProcedure(core::Workspace& workspace, link::UnitLink& link);
    ~AttemptProcedure() = default;

    // Opens the unit on the test block, filled by the caller, with the
    // reader routing into `firstSlot` (-1: none until START). A unit that
    // cannot be opened leaves the record as it was.
    bool openUnit(int32_t firstSlot);
    // After a successful open: the record becomes the new test's.
    void beginTest(int32_t now, int32_t powerTest);
    // The first attempt of a power test records from the open on.
    void recordFirstAttemptAtOnce();

    core::Workspace& workspace_;
    link::UnitLink& link_;
    State state_ = State::Idle;
    int32_t selectedAttempt_ = 0;

private:
    bool reopenUnit();

    UnitWatch watch_;
    bool ignoreOffered_ = false; // IGNORE is offered once after each STOP
    bool openEnded_ = false; // START and EXIT offered while recording
    bool unitFailed_ = false;
};

} // namespace qv::procedures
