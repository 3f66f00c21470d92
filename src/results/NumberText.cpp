/*
 * Formats numbers the way printf's %*.*f and %*d would, using the decimal mark of the locale
 * captured at construction. appendFixed takes an integer path for values that are exact floats
 * with at most six decimals. Other values go through std::to_chars in fixed notation, and the '.'
 * is swapped for the locale mark. Both paths drop the minus of a value that shows as zero.
 * appendPadded right-aligns every result; the free functions build a NumberText per call, so they
 * read the locale each time.
 */
#include "NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <string_view>

namespace qv::results {

namespace {

// Pads with spaces on the left only; text already as wide as width or wider is appended whole,
// never cut.
void appendPadded(std::string& out, std::string_view text, int width)
{
    if (text.size() < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

// A float of modest size times 10^precision (precision <= 6) is exact in a
// double, so rounding the product to a whole number, ties to even as printf
// rounds an exact tie, gives printf's digits.
bool isShortFloat(double value, int precision)
{
    return precision >= 0 && precision <= 6 && std::isfinite(value) && std::fabs(value) < 1e9
        && static_cast<double>(static_cast<float>(value)) == value;
}

} // namespace

NumberText::NumberText()
    : point_(std::localeconv()->decimal_point)
{
}

std::string NumberText::fixed(double value, int width, int precision) const
{
    std::string out;
    appendFixed(out, value, width, precision);
    return out;
}

void NumberText::appendFixed(std::string& out, double value, int width, int precision) const
{
    // Fast path: ReportBench BM_FixedText against BM_FixedTextSnprintf;
    // NumberText.FixedMatchesPrintf proves it equal to snprintf.
    if (isShortFloat(value, precision)) {
        static constexpr double kScale[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6 };
        // For example, -2.25 at precision 1 gives -22.5, which rounds to even as -22, so units is
        // 22. Digits are written backwards from the buffer end: '2', the mark, '2', then '-',
        // giving "-2.2".
        auto units = static_cast<uint64_t>(std::fabs(std::nearbyint(value * kScale[precision])));
        // Decided on the rounded whole number, so -0.04 at precision 1 gives 0 units and prints
        // 0.0 with no sign.
        const bool shownAsZero = units == 0;
        char text[48];
        char* p = text + sizeof text;
        for (int i = 0; i < precision; ++i, units /= 10)
            *--p = static_cast<char>('0' + units % 10);
        if (precision > 0) {
            p -= point_.size();
            std::memcpy(p, point_.data(), point_.size());
        }
        // The do-while writes at least one digit, so a value below one still gets its leading 0.
        do {
            *--p = static_cast<char>('0' + units % 10);
            units /= 10;
        } while (units != 0);
        if (std::signbit(value) && !shownAsZero)
            *--p = '-';
        appendPadded(out, { p, static_cast<std::size_t>(text + sizeof text - p) }, width);
        return;
    }
    // std::to_chars rounds exactly as glibc's printf does.
    char digits[400]; // the longest double in fixed notation, with 60 decimals
    const auto [end, ec]
        = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    std::string_view text(digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
    // A negative text made only of zeros and the point, such as "-0.000", loses its sign, the same
    // as on the fast path.
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string_view::npos)
        text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    // Text without a point (precision 0), or a locale whose mark is already '.', needs no rebuild.
    if (dot == std::string_view::npos || point_ == ".") {
        appendPadded(out, text, width);
        return;
    }
    std::string localized(text.substr(0, dot));
    localized += point_;
    localized += text.substr(dot + 1);
    appendPadded(out, localized, width);
}

std::string NumberText::integer(int64_t value, int width)
{
    std::string out;
    appendInteger(out, value, width);
    return out;
}

void NumberText::appendInteger(std::string& out, int64_t value, int width)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    appendPadded(out, { digits, static_cast<std::size_t>(end - digits) }, width);
}

std::string fixedText(double value, int width, int precision)
{
    return NumberText().fixed(value, width, precision);
}

std::string integerText(int64_t value, int width)
{
    return NumberText::integer(value, width);
}

} // namespace qv::results
