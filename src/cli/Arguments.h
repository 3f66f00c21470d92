#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// A command's arguments as it was given them.
namespace qv::cli {

// Positional arguments and "--name VALUE" / "--name=VALUE" options; the
// names in `flags` take no value.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error; // empty when every argument was understood

    Arguments(const std::vector<std::string>& arguments, const std::vector<std::string>& valued,
        const std::vector<std::string>& flags);

    bool has(const std::string& name) const { return options.count(name) != 0; }

    // A whole number >= `minimum`, `fallback` when absent; empty on a bad value.
    std::optional<int> number(const std::string& name, int fallback, int minimum) const;
};

// Says on stderr what is wrong with the command's arguments and its usage;
// the usage error's exit status, 2.
int usageError(const std::string& command, const std::string& message, const std::string& usage);

} // namespace qv::cli
