#pragma once

#include "AttemptProcedure.h"

#include <cstdint>

namespace qv::procedures {

// The force test: Perform opens the unit with the start-force trigger
// armed; the first attempt records from START once the force has reached
// the start force, later attempts from START at once.
class ForceTestProcedure : public AttemptProcedure {
public:
    ForceTestProcedure(core::Workspace& workspace, link::UnitLink& link);

    // Perform, after the operator confirmed time and start force: opens the
    // unit and prepares the record. False when the unit cannot be opened
    // (the caller shows "Error in communication"); the record is then left
    // as it was.
    bool perform(int32_t now);
};

} // namespace qv::procedures
