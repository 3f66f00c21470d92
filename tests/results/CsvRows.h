/*
 * Test-side CSV reader, used to check that written records parse back into the intended fields.
 */
#pragma once

#include <string>
#include <vector>

// Fields of a CSV text; quoted fields may hold commas, quotes and line breaks.
inline std::vector<std::vector<std::string>> parseCsv(const std::string& text)
{
    // Starts with one open row and removes a trailing empty row at the end, so "a,b\r\n" yields
    // one row of two fields and empty text yields no rows.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote; a single quote ends quoting but
            // keeps adding to the same field.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (ch == '"')
                quoted = false;
            else
                field += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            rows.back().push_back(field), field.clear();
        } else if (ch == '\n') {
            rows.back().push_back(field), field.clear();
            rows.emplace_back();
        } else if (ch != '\r') {
            field += ch;
        }
    }
    // The last field is kept when it has text or its row already has fields, so "x," ends with an
    // empty second field.
    if (!field.empty() || !rows.back().empty())
        rows.back().push_back(field);
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}
