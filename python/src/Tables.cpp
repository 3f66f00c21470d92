/*
 * Turns a table's text cells into Python columns chosen by title: listed text titles become lists
 * of str, counter titles become int64 arrays, and every other title becomes a float64 array.
 * DotDecimals sets the numeric locale of the calling thread only to "C" while it lives, and the
 * destructor puts the previous locale back.
 */
#include "Tables.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qv::python {

namespace {

constexpr std::array<std::string_view, 5> kTextColumns { "File", "Subject", "Date", "Kind", "Leg" };
constexpr std::array<std::string_view, 5> kCounterColumns { "Attempt", "Attempt (#)", "Push", "Cut",
    "Pushes" };

bool among(std::span<const std::string_view> names, std::string_view title)
{
    return std::find(names.begin(), names.end(), title) != names.end();
}

// from_chars ignores the locale and leaves `value` untouched when nothing parses. Empty or
// unreadable text gives `empty` (0 for counters, NaN for figures), while "12x" reads as 12.
template <typename Number> Number parsed(std::string_view text, Number empty)
{
    Number value = empty;
    if (!text.empty())
        std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

template <typename Number>
py::array_t<Number> numbers(std::span<const std::string_view> cells, Number empty)
{
    py::array_t<Number> out(py::ssize_t(cells.size()));
    Number* values = out.mutable_data();
    for (std::size_t i = 0; i < cells.size(); ++i)
        values[i] = parsed(cells[i], empty);
    return out;
}

} // namespace

// duplocale copies the global locale, and newlocale swaps in "C" for its numeric part. uselocale
// installs the result on this thread and returns the old one; dot_ must be built before previous_,
// which the member order ensures.
DotDecimals::DotDecimals()
    : dot_(::newlocale(LC_NUMERIC_MASK, "C", ::duplocale(LC_GLOBAL_LOCALE)))
    , previous_(::uselocale(dot_))
{
}

DotDecimals::~DotDecimals()
{
    ::uselocale(previous_);
    ::freelocale(dot_);
}

py::object column(std::string_view title, std::span<const std::string_view> cells)
{
    if (among(kTextColumns, title)) {
        py::list texts(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            texts[i] = py::str(cells[i].data(), cells[i].size());
        return texts;
    }
    // Empty counter cells become 0, because an int64 array cannot hold NaN.
    if (among(kCounterColumns, title))
        return numbers<int64_t>(cells, 0);
    return numbers<double>(cells, std::numeric_limits<double>::quiet_NaN());
}

} // namespace qv::python
