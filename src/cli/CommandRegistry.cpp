/*
 * Keeps commands in a function-local static vector, so any static initialiser can register one,
 * whatever the order.
 */
#include "CommandRegistry.h"

namespace qv::cli {

namespace {

std::vector<Command>& registry()
{
    static std::vector<Command> all;
    return all;
}

} // namespace

bool registerCommand(Command command)
{
    registry().push_back(std::move(command));
    return true;
}

const std::vector<Command>& commands() { return registry(); }

} // namespace qv::cli
