/*
 * Checks that NumberText prints doubles and 64-bit integers exactly as snprintf does, except that
 * a value whose text is only zeros drops its minus sign. printfFixed builds that expected text and
 * hardValues supplies the inputs. A NumericLocale scope switches LC_NUMERIC on this thread, so the
 * same checks run in "C" and, when it is installed, in the comma locale. In each test the
 * NumberText is constructed only after its locale scope is open.
 */
#include "results/NumberText.h"

#include "NumericLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace qv::results {
namespace {

// printf's text, but a value shown as zero without its minus sign.
std::string printfFixed(double value, int width, int precision)
{
    // 512 bytes holds DBL_MAX at "%.6f": 309 integer digits, the point, six decimals, the sign and
    // the terminator.
    char text[512];
    std::snprintf(text, sizeof text, "%*.*f", width, precision, value);
    std::string shown = text;
    const std::size_t minus = shown.find('-');
    // The text counts as zero when nothing but zeros and decimal marks follows the minus sign. For
    // example, -0.04 at width 6 and precision 1 prints "  -0.0". Text such as "-inf", "-nan" or
    // "-0.1" keeps its sign.
    if (minus != std::string::npos
        && shown.find_first_not_of("0.,", minus + 1) == std::string::npos) {
        shown.erase(minus, 1);
        // Dropping the sign shortens a padded field by one, so a blank is put back: "  -0.0"
        // becomes " 0.0" and then "   0.0". Text already wider than the width gets no padding.
        if (shown.size() < static_cast<std::size_t>(width))
            shown.insert(0, 1, ' ');
    }
    return shown;
}

// Values where a hand-made formatter goes wrong: exact ties at every
// precision (even and odd neighbours), ties that are not exact in binary,
// negative zero and negatives rounding to zero, the float limits, huge and
// tiny doubles, non-finite values.
std::vector<double> hardValues()
{
    std::vector<double> v { 0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125, 0.25, 0.75,
        1.0625, 2.03125, 0.0009765625, 0.05, 0.15, 0.35, -0.05, 1.005, 2.675, 1e-7, -1e-7, -0.4,
        -0.04, -0.004, 999999.5, 999999999.0, 1e9, 123456789.0,
        double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::min()),
        double(std::numeric_limits<float>::denorm_min()), std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), 1e300, 1e-300,
        9007199254740993.0, 4503599627370495.5, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN() };
    // every float on a grid of halves of the last shown digit
    for (int k = -2000; k <= 2000; ++k) {
        // The first series lands on halves of the third decimal, the second on exact binary ties
        // such as 0.0625, and the third on fourth-decimal halves that are not exact in binary.
        v.push_back(double(float(k) * 0.0005f));
        v.push_back(double(float(k) * 0.125f + 0.0625f));
        v.push_back(double(k) * 0.0001 + 0.00005);
    }
    return v;
}

TEST(NumberText, ValuesShownAsZeroHaveNoMinusSign)
{
    struct Case {
        double value;
        int width, precision;
        const char* shown;
    };
    const NumericLocale scope("C");
    // -0.049 at width 6 keeps the padding of the unsigned text. -0.00051 rounds to -0.001 at
    // precision 3, so it keeps its sign.
    const Case cases[] = {
        { -0.0, 0, 1, "0.0" },
        { -0.04, 0, 1, "0.0" },
        { -0.049, 6, 1, "   0.0" },
        { -0.06, 0, 1, "-0.1" },
        { -0.4, 0, 0, "0" },
        { -0.0004, 0, 3, "0.000" },
        { -1e-300, 0, 6, "0.000000" },
        { -0.00051, 0, 3, "-0.001" },
        { -0.3, 0, 1, "-0.3" },
    };
    const NumberText number;
    for (const Case& c : cases)
        EXPECT_EQ(number.fixed(c.value, c.width, c.precision), c.shown) << c.value;
}

TEST(NumberText, FixedMatchesPrintf)
{
    for (const char* locale : { "C", kCommaLocale }) {
        const NumericLocale scope(locale);
        // active() is false when newlocale cannot build the locale; the "C" pass always runs.
        if (!scope.active())
            continue; // the comma locale comes from scripts/test
        const NumberText number;
        for (const double value : hardValues())
            for (int precision = 0; precision <= 6; ++precision)
                for (const int width : { 0, 1, 6, 7, 12 })
                    ASSERT_EQ(
                        number.fixed(value, width, precision), printfFixed(value, width, precision))
                        << locale << " " << value << " " << width << "." << precision;
    }
}

TEST(NumberText, IntegerMatchesPrintf)
{
    for (const int64_t value :
        { int64_t { 0 }, int64_t { -1 }, int64_t { 7 }, int64_t { 12345678 }, int64_t { -1234567 },
            std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max() })
        for (const int width : { 0, 4, 8, 25 }) {
            char text[64];
            // %lld needs long long; width 25 is wider than the 20 characters of the int64 minimum.
            std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(value));
            EXPECT_EQ(NumberText::integer(value, width), text) << value << " " << width;
        }
}

TEST(NumberText, DecimalMarkOfTheLocaleInForce)
{
    const NumericLocale comma(kCommaLocale);
    if (!comma.active())
        GTEST_SKIP() << kCommaLocale << " is not installed (scripts/test generates it)";
    EXPECT_EQ(fixedText(-0.04, 6, 1), "   0,0");
    EXPECT_EQ(fixedText(-0.06, 6, 1), "  -0,1");
    // 1234.5 is an exact tie, and it rounds to the even 1234 as printf does.
    EXPECT_EQ(fixedText(1234.5, 0, 0), "1234");
    EXPECT_EQ(fixedText(2.5e-7, 0, 6), "0,000000");
}

} // namespace
} // namespace qv::results
