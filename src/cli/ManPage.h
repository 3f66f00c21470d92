#pragma once

#include "Commands.h"

#include <string>
#include <string_view>
#include <vector>

// The manual page's command section, written from the commands' own help so
// that each option is described once.
namespace qv::cli {

// `text` as roff shows it: backslashes and leading dots escaped, and the
// dashes of options as the minus sign a reader can type.
std::string roffText(std::string_view text);

// The roff of each command: its usage as a tagged paragraph's tag, its help's
// paragraphs as the paragraph, its options as a nested list and the lines of
// an indented example kept as they are.
std::string manPageCommands(const std::vector<Command>& commands);

// `page` with the line "@COMMANDS@" replaced by the commands' roff; empty
// when the page has no such line.
std::string manPage(std::string_view page, const std::vector<Command>& commands);

} // namespace qv::cli
