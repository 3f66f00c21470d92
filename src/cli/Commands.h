#pragma once

#include <string>
#include <vector>

namespace qv::cli {

// One sub-command of quorvalenta-cli: its arguments come after its name;
// it returns its exit status. What it writes to std::cout and stdout is
// flushed and checked once after it returns, so a lost output (a full disk)
// is said on stderr and the status is at least 1.
using CommandFunction = int (*)(const std::vector<std::string>& arguments);

// A command's one description: "quorvalenta-cli --help" lists the usage
// lines, "COMMAND --help" prints the usage and the help, and the manual page
// is made from both when the program is built.
struct Command {
    std::string name;
    std::string usage; // one line: the name, then the arguments
    CommandFunction run;
    // What it does (paragraphs), then its options: a line "  --name VALUE"
    // and two spaces before the description, further lines indented deeper.
    std::string help;
};

Command demoCommand();
Command digitalCommand();
Command exportCommand();
Command historyCommand();
Command infoCommand();
Command monitorCommand();
Command printCommand();
Command pushesCommand();
Command recordCommand();
Command registerCommand();
Command summaryCommand();

// Every command, in the order the help and the manual list them.
const std::vector<Command>& commands();

} // namespace qv::cli
