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
    return code;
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
    for (const auto& command : qv::cli::commands())
        if (command.name == name)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    std::cerr << "quorvalenta-cli: unknown command '" << name << "'\n";
    return usage(std::cerr, 2);
}
