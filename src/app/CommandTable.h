#pragma once

#include "core/MeasurementRecord.h"

#include <QString>

#include <span>

namespace qv::app {

// One command of the main window: where it appears and what the status bar
// and the tooltip say about it.
struct CommandInfo {
    int id;
    const char* popup; // menu popup, or nullptr when no menu item issues it
    const char* menuText; // with '&' mnemonic
    const char* shortcut; // accelerator, or nullptr
    const char* prompt; // status-bar prompt
    const char* tooltip;
};

std::span<const CommandInfo> commandTable();
const CommandInfo* findCommand(int id);

// Toolbar order; 0 is a separator.
std::span<const int> toolbarLayout();

// Whether the command may run now, by the record's flags.
bool commandEnabled(int id, const core::MeasurementRecord& record);

} // namespace qv::app
