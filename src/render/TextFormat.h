#pragma once

#include <QString>

#include <cstdint>

namespace qv::render {

// printf formatting in the C library's numeric locale, which the program
// sets to the user's at start, so "%7.1f" shows the user's decimal mark.
QString formatNumber(const char* format, double value);
QString formatInteger(const char* format, long long value);

// `testDateTime` as local time through a strftime pattern; empty when the
// conversion or the formatting fails.
QString formatTestTime(int32_t testDateTime, const char* pattern);

} // namespace qv::render
