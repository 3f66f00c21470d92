// The companion's manual page is written from the commands' help: roff's
// special characters must not reach groff raw, and each kind of help line
// (prose, option, kept example) must land in its own construct.

#include "ManPage.h"

#include <gtest/gtest.h>

using qv::cli::Command;

TEST(ManPage, RoffTextEscapesWhatGroffWouldRead)
{
    // A leading "." or "'" gets \& so roff does not read the line as a request, "-" becomes \- and
    // a backslash becomes \e.
    const struct {
        const char* text;
        const char* roff;
    } cases[] = {
        { "--force", "\\-\\-force" },
        { "[--attempt N|all]", "[\\-\\-attempt N|all]" },
        { "\"--format csv\" lists", "\"\\-\\-format csv\" lists" },
        { "left-right and tty:PATH", "left-right and tty:PATH" },
        { ".qvd files", "\\&.qvd files" },
        { "'quoted", "\\&'quoted" },
        { "escaped (\\x1B)", "escaped (\\ex1B)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::cli::roffText(c.text), c.roff) << c.text;
}

TEST(ManPage, HelpLinesBecomeParagraphsOptionsAndKeptLines)
{
    // The help mixes a prose line, an indented command line, two option lines (the first with a
    // deeper-indented continuation) and a closing paragraph.
    const std::vector<Command> commands { { "list", "list [--root DIR]", nullptr,
        "Lists the register.\n"
        "  list --root DIR\n"
        "  --root DIR      the register (default: DATA beside\n"
        "                  the program)\n"
        "  --force\n"
        "A closing paragraph.\n" } };
    // The usage becomes the .TP/.B heading and prose stays plain. The indented command line is
    // kept verbatim between .nf and .fi. The options are nested in .RS/.RE with one .TP each, and
    // the continuation joins its option's text. A line back at the margin closes the list and
    // opens an .IP paragraph.
    EXPECT_EQ(qv::cli::manPageCommands(commands),
        ".TP\n.B list [\\-\\-root DIR]\n"
        "Lists the register.\n"
        ".IP\n.nf\nlist \\-\\-root DIR\n.fi\n"
        ".IP\n.RS\n"
        ".TP\n.B \\-\\-root DIR\nthe register (default: DATA beside\nthe program)\n"
        ".TP\n.B \\-\\-force\n"
        ".RE\n.IP\nA closing paragraph.\n");
}

TEST(ManPage, PageIsFilledAtItsMarkOrRefused)
{
    const std::vector<Command> commands { { "info", "info FILE", nullptr, "Prints it.\n" } };
    // The @COMMANDS@ line is replaced by the commands' roff.
    EXPECT_EQ(qv::cli::manPage(".SH COMMANDS\n@COMMANDS@\n.SH SEE ALSO\n", commands),
        ".SH COMMANDS\n.TP\n.B info FILE\nPrints it.\n.SH SEE ALSO\n");
    // A template without the mark yields an empty string.
    EXPECT_EQ(qv::cli::manPage(".SH COMMANDS\n", commands), "");
}

TEST(ManPage, EveryCommandsHelpMakesAPageGroffReadsCleanly)
{
    const std::string roff = qv::cli::manPageCommands(qv::cli::commands());
    for (const Command& command : qv::cli::commands()) {
        SCOPED_TRACE(command.name);
        // Each command's escaped usage must appear as a .B heading line.
        EXPECT_NE(roff.find(".B " + qv::cli::roffText(command.usage) + '\n'), std::string::npos);
        EXPECT_FALSE(command.help.empty());
        // Help must end in a newline, the same as every help line used above.
        EXPECT_EQ(command.help.back(), '\n');
    }
    // Every nested option list is closed, every kept block ends.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        // Searching again from at + 1 counts every occurrence of the marker.
        for (std::size_t at = roff.find(what); at != std::string::npos;
             at = roff.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(".RS\n"), count(".RE\n"));
    EXPECT_EQ(count(".nf\n"), count(".fi\n"));
}
