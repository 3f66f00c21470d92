/*
 * Chooses the ticks of the trend chart's axes. Value axes get a step of 1, 2 or 5 times a power of
 * ten, with both ends widened out to whole steps. Time axes scan the calendar step table from
 * finest to coarsest and take the first step that fits the tick count. They align the start to
 * that step's local calendar boundary and then step from it with mktime, so ticks fall on real
 * hour marks, midnights, Mondays, month starts and year starts, even across daylight-saving
 * changes.
 */
#include "TrendAxes.h"

#include "AxisMath.h"

#include "results/TestDateText.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace qv::render {

namespace {

enum class Unit { Hour, Day, Week, Month, Year };

struct Step {
    Unit unit;
    int count;
    double seconds; // about, to count the ticks
    const char* label;
};

constexpr double kHour = 3600.0;
constexpr double kDay = 24 * kHour;
// Average Gregorian month and year lengths, used only to estimate tick counts.
constexpr double kMonth = 30.436875 * kDay;
constexpr double kYear = 365.2425 * kDay;
constexpr const char* kDate = "%d.%m.%Y";

constexpr Step kSteps[] = {
    { Unit::Hour, 1, kHour, "%H:%M" },
    { Unit::Hour, 3, 3 * kHour, "%H:%M" },
    { Unit::Hour, 6, 6 * kHour, "%H:%M" },
    { Unit::Hour, 12, 12 * kHour, "%H:%M" },
    { Unit::Day, 1, kDay, kDate },
    { Unit::Day, 2, 2 * kDay, kDate },
    { Unit::Week, 1, 7 * kDay, kDate },
    { Unit::Week, 2, 14 * kDay, kDate },
    { Unit::Month, 1, kMonth, "%m.%Y" },
    { Unit::Month, 2, 2 * kMonth, "%m.%Y" },
    { Unit::Month, 3, 3 * kMonth, "%m.%Y" },
    { Unit::Month, 6, 6 * kMonth, "%m.%Y" },
    { Unit::Year, 1, kYear, "%Y" },
    { Unit::Year, 2, 2 * kYear, "%Y" },
    { Unit::Year, 5, 5 * kYear, "%Y" },
    { Unit::Year, 10, 10 * kYear, "%Y" },
    { Unit::Year, 20, 20 * kYear, "%Y" },
    { Unit::Year, 50, 50 * kYear, "%Y" },
};

// Tries the finest step first. For a two-day span with 8 ticks, 1, 3 and 6 hours would need 49, 17
// and 9 ticks, so 12 hours is taken at 5 ticks. A span too long for every step gets the coarsest.
const Step& stepFor(double span, int maxTicks)
{
    for (const Step& step : kSteps)
        if (span / step.seconds + 1.0 <= maxTicks)
            return step;
    return std::end(kSteps)[-1];
}

// The boundary of `step` at or before `time`, in local time.
std::tm boundaryBefore(int64_t time, const Step& step)
{
    const std::time_t t = time;
    std::tm tm {};
    ::localtime_r(&t, &tm);
    tm.tm_sec = 0;
    tm.tm_min = 0;
    if (step.unit == Unit::Hour) {
        tm.tm_hour -= tm.tm_hour % step.count;
    } else {
        tm.tm_hour = 0;
        if (step.unit == Unit::Week)
            tm.tm_mday -= (tm.tm_wday + 6) % 7; // back to Monday
        if (step.unit == Unit::Month || step.unit == Unit::Year)
            tm.tm_mday = 1;
        if (step.unit == Unit::Month)
            tm.tm_mon -= tm.tm_mon % step.count;
        if (step.unit == Unit::Year) {
            tm.tm_mon = 0;
            // Aligned on the calendar year: 2023 with a 5-year step becomes 2020.
            tm.tm_year -= (tm.tm_year + 1900) % step.count;
        }
    }
    // Lets mktime decide daylight saving for the boundary's own date.
    tm.tm_isdst = -1;
    return tm;
}

// The k-th boundary after `start`; mktime carries the overflow into days,
// months and years and picks the offset of that date.
int64_t boundary(std::tm start, const Step& step, int k)
{
    // Each tick is counted from the same start rather than from the previous tick, so no error
    // builds up.
    const int n = k * step.count;
    switch (step.unit) {
    case Unit::Hour:
        start.tm_hour += n;
        break;
    case Unit::Day:
        start.tm_mday += n;
        break;
    case Unit::Week:
        start.tm_mday += 7 * n;
        break;
    case Unit::Month:
        start.tm_mon += n;
        break;
    case Unit::Year:
        start.tm_year += n;
        break;
    }
    return std::mktime(&start);
}

} // namespace

ValueAxis valueAxis(double lo, double hi, int maxTicks)
{
    // A non-finite or reversed range gives the default 0-to-1 axis.
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
        return {};
    if (hi == lo) {
        const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.05;
        lo -= pad;
        hi += pad;
    }
    // Example: 3 to 47 with 6 ticks gives a raw step of 8.8 and magnitude 1. None of 1, 2 or 5
    // reaches 8.8, so the step is 10 and the axis runs from 0 to 50 with 0 decimals.
    const double raw = (hi - lo) / std::max(1, maxTicks - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10.0 * magnitude;
    for (const double m : { 1.0, 2.0, 5.0 })
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    ValueAxis axis;
    axis.step = step;
    axis.min = std::floor(lo / step) * step;
    axis.max = std::ceil(hi / step) * step;
    // A step of 0.2 has log10 of -0.7 and floor -1, so 1 decimal. The small epsilon keeps a
    // power-of-ten step whose log10 comes out just below an integer from asking for one decimal
    // too many.
    axis.decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    return axis;
}

std::vector<TimeTick> timeTicks(int64_t first, int64_t last, int maxTicks)
{
    std::vector<TimeTick> ticks;
    if (last < first)
        return ticks;
    // A maxTicks below 2 is raised to 2, leaving room for the range's two ends.
    const Step& step = stepFor(double(last - first), std::max(2, maxTicks));
    const std::tm start = boundaryBefore(first, step);
    for (int k = 0; k < kMaxTicks; ++k) {
        const int64_t time = boundary(start, step, k);
        if (time > last)
            break;
        // The aligned start lies at or before `first`, so early boundaries are skipped rather than
        // ending the loop.
        if (time < first)
            continue;
        // Hours say which day they belong to where it begins.
        const bool midnight
            = step.unit == Unit::Hour && results::testDateText(int32_t(time), "%H:%M") == "00:00";
        ticks.push_back(
            { time, results::testDateText(int32_t(time), midnight ? kDate : step.label) });
    }
    return ticks;
}

} // namespace qv::render
