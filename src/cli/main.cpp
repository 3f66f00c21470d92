#include "CommandRegistry.h"

#include <algorithm>
#include <clocale>
#include <iostream>

namespace {

int usage(std::ostream& out, int code)
{
    out << "usage: quorvalenta-cli COMMAND [ARGUMENTS]\n";
    auto all = qv::cli::commands();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& command : all)
        out << "  " << command.usage << '\n';
    out << "\"quorvalenta-cli COMMAND --help\" describes a command. Exit status: 0 done, 1 a file "
           "or unit that was refused, 2 a usage error.\n";
    return code;
}

bool asksForHelp(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(),
        [](const std::string& a) { return a == "--help" || a == "-h"; });
}

} // namespace

int main(int argc, char* argv[])
{
    // Numbers print with the user's decimal mark, as in the program.
    std::setlocale(LC_NUMERIC, "");

    if (argc < 2)
        return usage(std::cerr, 2);
    const std::string name = argv[1];
    if (name == "--help" || name == "-h")
        return usage(std::cout, 0);
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    for (const auto& command : qv::cli::commands()) {
        if (command.name != name)
            continue;
        if (asksForHelp(arguments)) {
            std::cout << "usage: quorvalenta-cli " << command.usage << '\n' << command.help;
            return std::cout.flush() ? 0 : 1;
        }
        return command.run(arguments);
    }
    std::cerr << "quorvalenta-cli: unknown command '" << name << "'\n";
    return usage(std::cerr, 2);
}
