#pragma once

#include <string>
#include <vector>

namespace qv::core {

// The program's command line: our own options (those starting with "--")
// are taken out first; the rest is joined by blanks and split at its first
// blank into a subject folder name and a file name.
struct CommandLine {
    std::vector<std::string> ownOptions;
    std::string firstPart; // subject folder, may be empty
    std::string initialFileName; // everything after the first blank
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Splits a command-line text at its first blank. Without a blank the whole
// text is the rest and the first part is empty.
CommandLine splitCommandLine(const std::string& text);

// The value of option `--name=value` among `options`, or `fallback`.
std::string optionValue(const std::vector<std::string>& options, const std::string& name,
    const std::string& fallback = {});

} // namespace qv::core
