#pragma once

#include <string>
#include <vector>

namespace qv::cli {

// One sub-command of quorvalenta-cli: its arguments come after its name.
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
