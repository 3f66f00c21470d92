/*
 * Converts each command's help text into roff and puts it into a page template at the @COMMANDS@
 * line. HelpRoff classifies every help line by its indentation. Unindented lines are prose and
 * indented lines starting with a dash are options. Deeper lines inside an option list continue the
 * option, and other indented lines are kept example text. On each change of kind, roff blocks are
 * closed and opened.
 */
#include "ManPage.h"

#include <sstream>

namespace qv::cli {

namespace {

constexpr std::string_view kCommandsMark = "@COMMANDS@";

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::size_t indentOf(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(' ');
    // A blank line counts as indented by its full length, which line() then skips.
    return first == std::string_view::npos ? line.size() : first;
}

// A help line "  --name VALUE  what it does": the option and its description.
struct OptionLine {
    std::string_view term;
    std::string_view description;
};

OptionLine splitOption(std::string_view line)
{
    const std::string_view item = line.substr(indentOf(line));
    // Two spaces separate the term from its description, e.g. "  --force         overwrite OUT"
    // gives "--force" and "overwrite OUT"; single spaces stay in the term, as in "--attempt N".
    const std::size_t gap = item.find("  ");
    if (gap == std::string_view::npos)
        return { item, {} };
    const std::string_view rest = item.substr(gap);
    return { item.substr(0, gap), rest.substr(indentOf(rest)) };
}

// Builds one command's body line by line: prose, options and kept lines.
class HelpRoff {
public:
    void line(std::string_view text)
    {
        const std::size_t indent = indentOf(text);
        if (indent == text.size()) {
            return;
        } else if (indent == 0) {
            enter(Block::Prose);
            out_ << roffText(text) << '\n';
        } else if (startsWith(text.substr(indent), "-")) {
            enter(Block::Options);
            const OptionLine option = splitOption(text);
            out_ << ".TP\n.B " << roffText(option.term) << '\n';
            if (!option.description.empty())
                out_ << roffText(option.description) << '\n';
        } else if (block_ == Block::Options && indent > 2) {
            out_ << roffText(text.substr(indent)) << '\n';
        } else {
            enter(Block::Kept);
            // Kept lines drop two characters of indentation and keep the rest as written.
            out_ << roffText(text.substr(2)) << '\n';
        }
    }

    std::string finish()
    {
        enter(Block::None);
        return out_.str();
    }

private:
    enum class Block { None, Prose, Options, Kept };

    // Leaving a block closes it: .RE ends the option list's indent and .fi restores filling after
    // .nf.
    void enter(Block next)
    {
        if (next == block_)
            return;
        if (block_ == Block::Options)
            out_ << ".RE\n";
        if (block_ == Block::Kept)
            out_ << ".fi\n";
        // A new paragraph at the command's indentation, which .RE leaves.
        if (block_ != Block::None && next != Block::None)
            out_ << ".IP\n";
        if (next == Block::Options)
            out_ << ".RS\n";
        if (next == Block::Kept)
            out_ << ".nf\n";
        block_ = next;
    }

    std::ostringstream out_;
    Block block_ = Block::None;
};

} // namespace

std::string roffText(std::string_view text)
{
    std::string roff;
    // A leading \& stops roff from reading a line that begins with a dot or an apostrophe as a
    // request.
    if (startsWith(text, ".") || startsWith(text, "'"))
        roff += "\\&";
    bool inOption = false; // within a word that starts with a dash
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A word starts at the text's start or after a space, "[" or a quote. So both dashes of
        // "--force" or "[--pdf" become \-, while the one in "left-right" stays a hyphen.
        if (i == 0 || text[i - 1] == ' ' || text[i - 1] == '[' || text[i - 1] == '"')
            inOption = c == '-';
        if (c == '\\')
            roff += "\\e";
        else if (c == '-' && inOption)
            roff += "\\-";
        else
            roff += c;
    }
    return roff;
}

std::string manPageCommands(const std::vector<Command>& commands)
{
    std::string roff;
    for (const Command& command : commands) {
        roff += ".TP\n.B " + roffText(command.usage) + '\n';
        HelpRoff body;
        std::istringstream help(command.help);
        for (std::string line; std::getline(help, line);)
            body.line(line);
        roff += body.finish();
    }
    return roff;
}

std::string manPage(std::string_view page, const std::vector<Command>& commands)
{
    const std::size_t mark = page.find(kCommandsMark);
    if (mark == std::string_view::npos)
        return {};
    std::string filled(page.substr(0, mark));
    filled += manPageCommands(commands);
    std::string_view rest = page.substr(mark + kCommandsMark.size());
    // The newline ending the mark's line is dropped so that no empty line is left in its place.
    if (startsWith(rest, "\n"))
        rest.remove_prefix(1);
    filled += rest;
    return filled;
}

} // namespace qv::cli
