/*
 * Turns SIGINT and SIGTERM into a flag that a command's loop polls.
 */
#include "Interrupt.h"

#include <csignal>

namespace qv::cli {

namespace {

// A volatile sig_atomic_t lets the handler write the flag and the main code read it.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

} // namespace

void catchInterrupt()
{
    struct sigaction action { };
    action.sa_handler = onInterrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool interruptRequested()
{
    return interrupted != 0;
}

} // namespace qv::cli
