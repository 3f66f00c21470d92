// The companion's options as a script gives them: both spellings of a
// valued option, flags, arguments that only look like options, and every
// way of getting them wrong, each with the message the usage error prints.
#include "Arguments.h"

#include <gtest/gtest.h>

using qv::cli::Arguments;

namespace {

Arguments parse(std::vector<std::string> arguments)
{
    return Arguments(
        arguments, { "format", "attempt", "code-page", "format" }, { "force", "power" });
}

} // namespace

TEST(Arguments, TakesPositionalsValuesAndFlagsInAnyOrder)
{
    const Arguments a = parse({ "in.qvd", "--format", "csv", "--force", "out.csv", "--attempt=2",
        "-", "--", "--odd.qvd" });
    EXPECT_EQ(a.error, "");
    EXPECT_EQ(a.positional, (std::vector<std::string> { "in.qvd", "out.csv", "-", "--odd.qvd" }));
    EXPECT_EQ(a.options.at("format"), "csv");
    EXPECT_EQ(a.options.at("attempt"), "2");
    EXPECT_TRUE(a.has("force"));
    EXPECT_FALSE(a.has("power"));

    // A value may itself start with dashes or be empty; file names keep their bytes.
    const Arguments b
        = parse({ "--format", "--force", "--attempt=", "Nov\xe1k.qvd", "--attempt", "-5" });
    EXPECT_EQ(b.error, "");
    EXPECT_EQ(b.options.at("format"), "--force");
    EXPECT_EQ(b.options.at("attempt"), "-5");
    EXPECT_EQ(b.positional, std::vector<std::string> { "Nov\xe1k.qvd" });
}

TEST(Arguments, SaysWhatIsWrong)
{
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        { { "--colour", "red" }, "unknown option --colour" },
        { { "--force=yes" }, "unknown option --force=yes" },
        { { "in.qvd", "-5" }, "unknown option -5" },
        { { "in.qvd", "--format" }, "option --format needs a value" },
        { { "--code-page", "no-such-page" }, "--code-page no-such-page: no such code page" },
        { { "--bad\x1b[2J" }, "unknown option --bad\\x1B[2J" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.arguments).error, c.error);
    EXPECT_EQ(parse({ "--code-page", "windows-1250" }).error, "");
}

TEST(Arguments, ReadsWholeNumbersFromTheirMinimum)
{
    EXPECT_EQ(parse({}).number("attempt", 1, 1), 1);
    EXPECT_EQ(parse({ "--attempt", "3" }).number("attempt", 1, 1), 3);
    for (const char* bad : { "0", "-1", "2x", "", "99999999999" })
        EXPECT_EQ(parse({ "--attempt", bad }).number("attempt", 1, 1), std::nullopt) << bad;
}
