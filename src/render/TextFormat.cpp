#include "TextFormat.h"

#include <cstdio>
#include <ctime>

namespace qv::render {

QString formatNumber(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLocal8Bit(buffer);
}

QString formatInteger(const char* format, long long value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLocal8Bit(buffer);
}

QString formatTestTime(int32_t testDateTime, const char* pattern)
{
    const std::time_t time = static_cast<int64_t>(testDateTime);
    std::tm local {};
    if (!localtime_r(&time, &local))
        return {};
    char buffer[128];
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
    if (n == 0)
        return {};
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n));
}

} // namespace qv::render
