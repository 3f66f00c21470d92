#include "TestDateText.h"

#include <ctime>

namespace qv::results {

std::string testDateText(int32_t testDateTime)
{
    const std::time_t t = testDateTime;
    std::tm local {};
    if (::localtime_r(&t, &local) == nullptr)
        return {};
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, "%d.%m.%Y  at  %H:%M:%S", &local);
    return std::string(text, n);
}

} // namespace qv::results
