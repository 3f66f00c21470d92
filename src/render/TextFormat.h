#pragma once

#include <QString>

#include <cstdint>

namespace qv::render {

// The program's number and date texts (results/NumberText.h,
// results/TestDateText.h) as QStrings; they come in the C library's locale,
// which the program sets to the user's at start.

// printf's "%*.*f" with the user's decimal mark.
QString fixedText(double value, int width, int precision);
// printf's "%*d".
QString integerText(long long value, int width = 0);
// `testDateTime` as local time through a strftime pattern; empty when the
// conversion or the formatting fails.
QString testDateText(int32_t testDateTime, const char* pattern);

} // namespace qv::render
