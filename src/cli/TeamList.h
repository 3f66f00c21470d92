#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cli {

// One subject of a team list: its cells by column name (lower case) and
// the line of the file it starts on.
struct TeamRow {
    int line = 0;
    std::map<std::string, std::string> cells;
};

struct TeamList {
    std::vector<TeamRow> rows;
    std::string error; // why the file cannot be read as a team list
};

// The columns a team list may have; family, given and year are required.
inline constexpr const char* kTeamColumns = "Family,Given,Year,Sex,Height,Weight,Club,Comment";

// A team list as a spreadsheet exports it: a header row naming the columns
// (in any order and case), then one subject a row. UTF-8 (with or without
// a byte-order mark), UTF-16 with its mark, or else `codePage`; fields
// separated by commas, semicolons or tabs, whichever the header uses,
// quoted as spreadsheets quote them. Blanks around a cell and empty rows
// are dropped.
TeamList readTeamList(std::string_view bytes, const std::string& codePage);

} // namespace qv::cli
