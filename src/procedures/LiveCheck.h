#pragma once

#include "UnitWatch.h"

#include "core/Workspace.h"

#include <string>

namespace qv::link {
class UnitLink;
}

namespace qv::procedures {

// The live check: the force on the plate in kp and the belt speed in km/h,
// from the live values of the unit, with the current calibration.
class LiveCheck {
public:
    static constexpr int kTickMs = 100;

    LiveCheck(core::Workspace& workspace, link::UnitLink& link);
    ~LiveCheck();
    LiveCheck(const LiveCheck&) = delete;
    LiveCheck& operator=(const LiveCheck&) = delete;

    // Opens the unit in live mode. False when it cannot be opened: the
    // texts then show the block's last live values.
    bool open();
    // The 100 ms timer; true once, when the unit has just gone.
    bool tick();
    // Closes the unit, when this check opened it.
    void close();

    // "%6.1f" of the force in kp.
    std::string forceText() const;
    // "%6.0f" of the speed in km/h; 0 while the speed channel is 0.
    std::string speedText() const;

private:
    core::Workspace& workspace_;
    link::UnitLink& link_;
    UnitWatch watch_;
    bool opened_ = false;
};

} // namespace qv::procedures
