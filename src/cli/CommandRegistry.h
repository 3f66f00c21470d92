#pragma once

#include <string>
#include <vector>

namespace qv::cli {

// One sub-command of quorvalenta-cli: its arguments come after its name;
// it returns its exit status. What it writes to std::cout and stdout is
// flushed and checked once after it returns, so a lost output (a full disk)
// is said on stderr and the status is at least 1.
using CommandFunction = int (*)(const std::vector<std::string>& arguments);

struct Command {
    std::string name;
    std::string usage; // one line, shown by "quorvalenta-cli --help"
    CommandFunction run;
    std::string help = {}; // what it does and its options, for "COMMAND --help"
};

// Each command file registers itself through a static initialiser.
bool registerCommand(Command command);
const std::vector<Command>& commands();

} // namespace qv::cli
