/*
 * Builds the command list once, on the first call, in help order; every later call returns that
 * same vector.
 */
#include "Commands.h"

namespace qv::cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> table {
        recordCommand(),
        exportCommand(),
        pushesCommand(),
        summaryCommand(),
        historyCommand(),
        digitalCommand(),
        printCommand(),
        infoCommand(),
        monitorCommand(),
        demoCommand(),
        registerCommand(),
    };
    return table;
}

} // namespace qv::cli
