#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <clocale>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The companion's CSV tables as the columns of a pandas DataFrame: the same
// titles, and each cell the number its CSV text reads as.
namespace qv::python {

namespace py = pybind11;

// The number formatting of the tables with a dot, as the companion's CSV
// writes it, on this thread only: the interpreter's locale (a notebook may
// have set a decimal comma) and other threads stay as they are.
class DotDecimals {
public:
    DotDecimals();
    ~DotDecimals();
    DotDecimals(const DotDecimals&) = delete;
    DotDecimals& operator=(const DotDecimals&) = delete;

private:
    locale_t dot_;
    locale_t previous_;
};

// One column: texts (File, Subject, Date, Kind, Leg) as a list of str;
// counters (Attempt, Push, Cut, Pushes) as an int64 array; every other column as a
// float64 array, NaN where the cell is empty. Needs the interpreter's lock.
py::object column(std::string_view title, std::span<const std::string_view> cells);

// {title: column} in the table's order.
template <std::size_t N, typename Title>
py::dict tableColumns(
    const std::array<Title, N>& titles, const std::vector<std::array<std::string, N>>& rows)
{
    py::dict table;
    std::vector<std::string_view> cells(rows.size());
    for (std::size_t c = 0; c < N; ++c) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            cells[r] = rows[r][c];
        const std::string_view title = titles[c];
        table[py::str(title.data(), title.size())] = column(title, cells);
    }
    return table;
}

} // namespace qv::python
