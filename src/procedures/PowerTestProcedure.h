#pragma once

#include "AttemptProcedure.h"

#include <cstdint>

namespace qv::procedures {

// The power test, after the weighing: every attempt lasts `powerTestTime`
// seconds (capped by the store), the first one records into slot 0 from
// the moment the unit is open, with no start-force trigger.
class PowerTestProcedure : public AttemptProcedure {
public:
    PowerTestProcedure(core::Workspace& workspace, link::UnitLink& link);

    // Opens the unit and starts the first attempt. False when the unit
    // cannot be opened (the caller shows "Error in communication"); the
    // record is then left as it was.
    bool perform(int32_t now);

    // Samples of one attempt of `powerTestTime` seconds, which the operator
    // types without a range: kept inside int32.
    static int32_t attemptLength(int32_t powerTestTime);
};

} // namespace qv::procedures
