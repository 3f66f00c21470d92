/*
 * Turns a birth date into an age in whole years against a given clock, and a moment into the name
 * of its local calendar day, both through the local time zone.
 */
#include "register/Calendar.h"

#include <limits>

namespace kadrix::reg {

namespace {

// Narrows a 64-bit result to int32_t, empty when it would not fit.
std::optional<int32_t> fitting(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> ageInYears(int32_t year, int32_t month, int32_t day, std::time_t now)
{
    // Before 1970 only calendar years count, so a birth year of 1965 gives 59 on any day of 2024.
    if (year < 1970) {
        std::tm local {};
        if (!localtime_r(&now, &local))
            return std::nullopt;
        return fitting(int64_t(local.tm_year) + 1900 - year);
    }
    if (month == 0 || day == 0)
        month = 1, day = 1;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    std::tm birth {};
    birth.tm_year = year - 1900;
    birth.tm_mon = month - 1;
    birth.tm_mday = day; // a day past the month's end rolls into the next month
    birth.tm_isdst = 0; // midnight standard time, summer or not
    const std::time_t birthMoment = std::mktime(&birth);
    if (birthMoment == std::time_t(-1))
        return std::nullopt;
    // Born 1 January 2000 and now 1 January 2010: 3653 whole days / 365.25 = 10.001, truncated to
    // 10.
    const int64_t wholeDays = (int64_t(now) - int64_t(birthMoment)) / 86400;
    const double years = double(wholeDays) / 365.25;
    // The bounds keep the truncating cast below defined.
    if (years <= double(std::numeric_limits<int32_t>::min()) - 1.0
        || years >= double(std::numeric_limits<int32_t>::max()) + 1.0)
        return std::nullopt;
    return static_cast<int32_t>(years);
}

std::u16string dateFolderName(std::time_t moment)
{
    std::tm local {};
    if (!localtime_r(&moment, &local))
        return {};
    char text[32];
    // strftime gives 0 when the text does not fit, and that length bounds the copy.
    const size_t length = std::strftime(text, sizeof text, "%Y_%m_%d", &local);
    return std::u16string(text, text + length);
}

} // namespace kadrix::reg
