#pragma once

class QMenuBar;

namespace qv::app {

class CThalvimorView;

// The View menu after the File menu, with "Pushes": marks on the curve graph
// and its printed page, turned on or off for good; and "Push detection..."
// at the end of the Setup menu.
void addViewMenu(QMenuBar& menuBar, CThalvimorView& view);

} // namespace qv::app
