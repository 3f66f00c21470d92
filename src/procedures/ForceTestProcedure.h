#pragma once

#include "core/Workspace.h"

#include <cstdint>

namespace qv::link {
class UnitLink;
}

namespace qv::procedures {

inline constexpr const char* kCommunicationError = "Error in communication";

// The force test as a plain state machine on the user-interface thread:
// Perform opens the unit with the start-force trigger armed, START records
// into the next slot, the 100 ms tick follows the reader's count, STOP fixes
// the attempt's count, IGNORE discards the last attempt and EXIT closes the
// unit and counts the attempts held. Drawing and dialogs are the caller's.
class ForceTestProcedure {
public:
    enum class State { Idle, Prepared, Recording, BetweenAttempts };

    ForceTestProcedure(core::Workspace& workspace, link::UnitLink& link);

    // Perform, after the operator confirmed time and start force: opens the
    // unit and prepares the record. False when the unit cannot be opened
    // (the caller shows "Error in communication"); the record then keeps
    // everything but its first count, which is 0.
    bool perform(int32_t now);

    // START. False (nothing changes) unless prepared or between attempts,
    // and when all ten slots already hold attempts.
    bool start();

    // The tick: takes over the reader's count for the attempt being
    // recorded. True when the acquisition has stopped and STOP is due.
    bool tick();

    void stop();   // STOP
    void ignore(); // IGNORE: once after each STOP
    void exit();   // EXIT: from prepared or between attempts

    State state() const { return state_; }
    int32_t selectedAttempt() const { return selectedAttempt_; }
    // Whether START may be offered: false once all ten slots are in use.
    bool canStart() const;
    bool canIgnore() const { return ignoreOffered_; }

private:
    core::Workspace& workspace_;
    link::UnitLink& link_;
    State state_ = State::Idle;
    int32_t selectedAttempt_ = 0;
    bool ignoreOffered_ = false; // IGNORE is offered once after each STOP
};

} // namespace qv::procedures
