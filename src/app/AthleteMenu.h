#pragma once

namespace qv::core {
struct Workspace;
}

namespace qv::app {

class CMainFrame;

// View > Athlete screen (on and off; the window is made the first time)
// and Setup > Targets..., whose bands the athlete screen and the Pushes
// report follow at once.
void addAthleteItems(CMainFrame& frame, const core::Workspace& workspace);

} // namespace qv::app
