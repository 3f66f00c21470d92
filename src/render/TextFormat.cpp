/*
 * Each formatter calls its counterpart in the results library and converts the returned bytes from
 * the C library's locale encoding to a QString.
 */
#include "TextFormat.h"

#include "results/NumberText.h"
#include "results/TestDateText.h"

namespace qv::render {

namespace {

QString localText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString fixedText(double value, int width, int precision)
{
    return localText(results::fixedText(value, width, precision));
}

QString integerText(long long value, int width)
{
    return localText(results::integerText(value, width));
}

QString testDateText(int32_t testDateTime, const char* pattern)
{
    return localText(results::testDateText(testDateTime, pattern));
}

} // namespace qv::render
