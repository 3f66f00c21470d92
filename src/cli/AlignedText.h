#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Rows of cells as aligned columns for a terminal. Header-only so each
// command file stays self-registering.
namespace qv::cli {

// Characters, not bytes, so names with accents line up.
inline std::size_t displayWidth(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(),
        [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// One line per row, columns two blanks apart: the first `textColumns` to the
// left, the numbers after them to the right.
template <std::size_t N>
std::string alignedText(
    const std::vector<std::array<std::string, N>>& rows, std::size_t textColumns)
{
    std::array<std::size_t, N> widths {};
    for (const auto& row : rows)
        for (std::size_t i = 0; i < N; ++i)
            widths[i] = std::max(widths[i], displayWidth(row[i]));
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < N; ++i) {
            const std::string padding(widths[i] - displayWidth(row[i]), ' ');
            text += i < textColumns ? row[i] + padding : padding + row[i];
            if (i + 1 < N)
                text += "  ";
        }
        text += '\n';
    }
    return text;
}

} // namespace qv::cli
