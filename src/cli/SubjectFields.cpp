/*
 * Checks and converts the texts typed for a subject into a register entry. Weight and height are
 * optional, and each must fit its range. The birth year is required and must lie between the
 * lowest birth year and `thisYear`. Sex accepts a letter or a word. The entry's fields then give
 * the subject's folder name.
 */
#include "SubjectFields.h"

#include "kadrix/SubjectRanges.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <tuple>

namespace qv::cli {

namespace {

// Rejects text that does not start with a digit, because from_chars would accept "-4". Text that
// from_chars does not consume in full is also refused. For example, "42" gives 42, while "", "+4",
// " 4", "4a" and a value beyond int32_t give nothing.
std::optional<int32_t> digits(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Lower-cases ASCII letters first, so "F" and "Female" match. Empty text counts as female (0).
std::optional<int32_t> sexOf(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (text.empty() || text == "f" || text == "female")
        return 0;
    if (text == "m" || text == "male")
        return 1;
    return std::nullopt;
}

} // namespace

std::string entryFromFields(const SubjectFields& fields, int thisYear, kadrix::SubjectEntry& entry)
{
    const std::string notInteger = ": Please enter an integer.";
    // Resets the entry so a weight or height left empty keeps the reset value.
    entry = {};
    // Checks weight before height, so a fault in weight is reported even when height is also
    // wrong.
    for (auto [text, value, range] :
        { std::tuple { &fields.weight, &entry.weight, kadrix::weightRange },
            std::tuple { &fields.height, &entry.height, kadrix::heightRange } }) {
        if (text->empty())
            continue;
        const std::optional<int32_t> number = digits(*text);
        if (!number)
            return range.field + notInteger;
        // Both bounds are inclusive. With a range of 0 to 200, "200" passes and "201" is refused.
        if (*number < range.lowest || *number > range.highest)
            return std::string(range.field) + ": Please enter an integer between "
                + std::to_string(range.lowest) + " and " + std::to_string(range.highest) + ".";
        *value = *number;
    }
    const std::optional<int32_t> year = digits(fields.year);
    if (!year)
        return "Year" + notInteger;
    if (*year < kadrix::lowestBirthYear || *year > thisYear)
        return "Year: a birth year from " + std::to_string(kadrix::lowestBirthYear) + " to "
            + std::to_string(thisYear);
    const std::optional<int32_t> sex = sexOf(fields.sex);
    if (!sex)
        return "Sex: f or m";
    entry.givenName = fields.given;
    entry.familyName = fields.family;
    entry.year = *year;
    entry.sex = *sex;
    entry.club = fields.club;
    entry.comment = fields.comment;
    // The empty text is the success signal.
    return {};
}

// The names are used as given. For example, family "X", given "Y" and year 1990 give "X_Y_1990".
std::string subjectFolder(const kadrix::SubjectEntry& entry)
{
    return entry.familyName + "_" + entry.givenName + "_" + std::to_string(entry.year);
}

} // namespace qv::cli
