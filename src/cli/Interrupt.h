#pragma once

namespace qv::cli {

// Ctrl+C and SIGTERM end a running command's loop instead of the process,
// so it can close the unit and keep what it has.
void catchInterrupt();
bool interruptRequested();

} // namespace qv::cli
