#include "TestDateText.h"

#include <ctime>

namespace qv::results {

// Formats a stored count of seconds as local date text through localtime_r and strftime; the
// one-argument form fixes a day-first pattern.
std::string testDateText(int32_t testDateTime)
{
    return testDateText(testDateTime, "%d.%m.%Y  at  %H:%M:%S");
}

std::string testDateText(int32_t testDateTime, const char* pattern)
{
    const std::time_t t = testDateTime;
    std::tm local {};
    if (::localtime_r(&t, &local) == nullptr)
        return {};
    char text[128];
    const std::size_t n = std::strftime(text, sizeof text, pattern, &local);
    return std::string(text, n);
}

} // namespace qv::results
