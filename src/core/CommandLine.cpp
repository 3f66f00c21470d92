/*
 * Splits the program's arguments: those starting with "--" are kept apart as own options. The
 * others are joined with single blanks and cut at the first blank into a first part and a file
 * name. optionValue looks up "--name=value" among the kept options.
 */
#include "CommandLine.h"

namespace qv::core {

CommandLine splitCommandLine(const std::string& text)
{
    CommandLine line;
    // Example: "sub file 1.qvd" gives firstPart "sub" and initialFileName "file 1.qvd". A leading
    // blank gives an empty first part.
    const auto blank = text.find(' ');
    if (blank == std::string::npos) {
        line.initialFileName = text;
    } else {
        line.firstPart = text.substr(0, blank);
        line.initialFileName = text.substr(blank + 1);
    }
    return line;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    std::vector<std::string> own;
    std::string text;
    bool first = true;
    for (const std::string& arg : arguments) {
        if (arg.starts_with("--")) {
            own.push_back(arg);
            continue;
        }
        // Arguments are joined with one blank each, so blanks inside one argument and blanks
        // between arguments end up alike.
        if (!first)
            text += ' ';
        text += arg;
        first = false;
    }
    CommandLine line = splitCommandLine(text);
    line.ownOptions = std::move(own);
    return line;
}

std::string optionValue(
    const std::vector<std::string>& options, const std::string& name, const std::string& fallback)
{
    const std::string prefix = "--" + name + "=";
    // Scanned from the back, so the last `--name=` given wins; a bare "--name" without "=" never
    // matches.
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->starts_with(prefix))
            return it->substr(prefix.size());
    return fallback;
}

} // namespace qv::core
