// A team list as spreadsheets save it: quoted cells holding the separator,
// quotes and line breaks, read without the companion.
#include "TeamList.h"

#include <gtest/gtest.h>

namespace qv::cli {
namespace {

// One expected data row. line is the number of the line where the row begins in the input, and the
// other fields are the cells read under those column titles.
struct Row {
    int line;
    std::string family;
    std::string given;
    std::string club;
};

TEST(TeamList, QuotedCellsKeepWhatTheyHold)
{
    // Each case pairs raw bytes with the rows they must give. The separator differs between cases:
    // semicolon, comma, or tab.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Row> rows;
    } cases[] = {
        { "separator inside quotes",
            "Family;Given;Year;Club\n\"Van Dyke; Jr.\";Ema;2001;\"HC, Ľad\"\n",
            { { 2, "Van Dyke; Jr.", "Ema", "HC, Ľad" } } },
        { "quoted titles, cells holding the other separator",
            "\"Family\",\"Given\",Year,\"Club\"\n\"Nowak; Kowalski\",Jan,1990,\"A;B;C\"\n",
            { { 2, "Nowak; Kowalski", "Jan", "A;B;C" } } },
        { "doubled quotes", "Family,Given,Year,Club\n\"O\"\"Neil\",Ian,1990,\"\"\"Ice\"\" club\"\n",
            { { 2, "O\"Neil", "Ian", "\"Ice\" club" } } },
        { "line break inside quotes",
            "Family\tGiven\tYear\tClub\r\nNovak\tJan\t1990\t\"Ice\r\nclub\"\r\nKral\tEma\t1991\t\r"
            "\n",
            { { 2, "Novak", "Jan", "Ice\r\nclub" }, { 4, "Kral", "Ema", "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes are read with the windows-1250 encoding named by the caller.
        const TeamList list = readTeamList(c.bytes, "windows-1250");
        EXPECT_EQ(list.error, "");
        ASSERT_EQ(list.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(list.rows[i].line, c.rows[i].line);
            // Cells are looked up by lower-case column keys. at() throws if a column was not
            // mapped, which fails the test.
            EXPECT_EQ(list.rows[i].cells.at("family"), c.rows[i].family);
            EXPECT_EQ(list.rows[i].cells.at("given"), c.rows[i].given);
            EXPECT_EQ(list.rows[i].cells.at("club"), c.rows[i].club);
        }
    }
}

// Each unreadable input must yield exactly this error text.
TEST(TeamList, WhatCannotBeReadIsSaid)
{
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        { "a quote never closed",
            "Family,Given,Year\nNovak,Jan,1990\n\"Kral,Ema,1991\nHorak,Ivo,1992\n",
            "line 3: a quote (\") is opened and never closed" },
        { "a quote never closed in the header", "\"Family,Given,Year\nNovak,Jan,1990\n",
            "line 1: a quote (\") is opened and never closed" },
        { "a quoted title with separators is one title", "\"F;a;m;ily\",Given,Year\nx,y,1990\n",
            "unknown column \"F;a;m;ily\"; a team list has the columns "
            "Family,Given,Year,Sex,Height,Weight,Club,Comment" },
        { "empty", "", "no header row (Family,Given,Year,Sex,Height,Weight,Club,Comment)" },
    };
    // An unclosed quote is reported at the line where it opens, even when later lines follow. A
    // quoted title that holds separators stays one unknown title, and empty input has no header
    // row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readTeamList(c.bytes, "windows-1250").error, c.error);
    }
}

} // namespace
} // namespace qv::cli
