#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace kadrix::reg {

// Age in whole years at `now` for a birth date given as year, month and day
// (month or day 0: 1 January). Years before 1970 count calendar years only.
// Empty when the date is out of range: month outside 1-12, day outside 1-31,
// or a moment the local calendar cannot represent.
std::optional<int32_t> ageInYears(int32_t year, int32_t month, int32_t day, std::time_t now);

// The local calendar day of `moment` as "%Y_%m_%d"; empty when the moment
// has no local time.
std::u16string dateFolderName(std::time_t moment);

} // namespace kadrix::reg
