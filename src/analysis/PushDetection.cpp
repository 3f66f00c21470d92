#include "PushDetection.h"

#include <algorithm>

namespace qv::analysis {

namespace {

constexpr double kEdgeNoise = 1.5;

// The rises above the enter level, each from its first sample at or above
// it to its first sample below the leave level (the attempt's length when
// it never falls).
std::vector<PushSpan> rises(std::span<const float> force, float enter, float leave)
{
    std::vector<PushSpan> found;
    const std::size_t n = force.size();
    std::size_t i = 0;
    while (i < n) {
        while (i < n && force[i] < enter)
            ++i;
        if (i == n)
            break;
        const std::size_t start = i;
        while (i < n && force[i] >= leave)
            ++i;
        found.push_back({ int32_t(start), int32_t(i), 0, false, false });
    }
    return found;
}

int32_t lowest(std::span<const float> force, int32_t from, int32_t to)
{
    return int32_t(std::min_element(force.begin() + from, force.begin() + to + 1) - force.begin());
}

// The first highest sample of from .. to. A loop keeping the value, not
// max_element: that reloads it through the iterator and makes the whole
// analysis a fifth slower (bench/analysis).
int32_t highest(std::span<const float> force, int32_t from, int32_t to)
{
    int32_t at = from;
    float best = force[std::size_t(from)];
    for (int32_t i = from + 1; i <= to; ++i) {
        if (force[std::size_t(i)] > best) {
            best = force[std::size_t(i)];
            at = i;
        }
    }
    return at;
}

// Moves each rise's crossings out to the baseline (samples at or below
// `edge`). The walk back stops at the previous push's end and the walk
// forward at the next rise: where the force does not come down to the
// baseline between them, the lowest sample between them is the border.
void walkToBaseline(std::span<PushSpan> spans, std::span<const float> force, float edge)
{
    const int32_t last = int32_t(force.size()) - 1;
    int32_t previousEnd = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        PushSpan& s = spans[k];
        int32_t j = s.onset;
        while (j > previousEnd && force[std::size_t(j)] > edge)
            --j;
        if (force[std::size_t(j)] > edge) {
            if (j == 0)
                s.cutAtStart = true;
            else
                j = lowest(force, previousEnd, s.onset);
        }
        s.onset = j;

        const int32_t bound = k + 1 < spans.size() ? spans[k + 1].onset : last;
        int32_t e = std::min(s.end, last);
        while (e < bound && force[std::size_t(e)] > edge)
            ++e;
        if (force[std::size_t(e)] > edge) {
            if (e == last)
                s.cutAtEnd = true;
            else
                e = lowest(force, std::min(s.end, last), bound);
        }
        s.end = e;
        s.peak = highest(force, s.onset, s.end);
        previousEnd = e;
    }
}

double medianPeak(
    std::span<const PushSpan> spans, std::span<const float> force, float baseline, int32_t shortest)
{
    std::vector<double> peaks;
    for (const PushSpan& s : spans)
        if (!s.cut() && s.end - s.onset >= shortest)
            peaks.push_back(force[std::size_t(s.peak)] - baseline);
    if (peaks.empty())
        for (const PushSpan& s : spans)
            peaks.push_back(force[std::size_t(s.peak)] - baseline);
    if (peaks.empty())
        return 0.0;
    const auto middle = peaks.begin() + std::ptrdiff_t(peaks.size() / 2);
    std::nth_element(peaks.begin(), middle, peaks.end());
    return *middle;
}

void join(PushSpan& into, const PushSpan& from, std::span<const float> force)
{
    if (force[std::size_t(from.peak)] > force[std::size_t(into.peak)])
        into.peak = from.peak;
    into.onset = std::min(into.onset, from.onset);
    into.end = std::max(into.end, from.end);
    into.cutAtStart = into.cutAtStart || from.cutAtStart;
    into.cutAtEnd = into.cutAtEnd || from.cutAtEnd;
}

} // namespace

std::vector<PushSpan> findPushes(std::span<const float> force, double baseline, double noise,
    const PushDetectionSettings& settings)
{
    if (force.empty())
        return {};
    const float base = float(baseline);
    const float leave = float(baseline + settings.leaveLevel);
    std::vector<PushSpan> spans
        = rises(force, float(baseline + std::max(settings.enterLevel, settings.leaveLevel)), leave);
    walkToBaseline(
        spans, force, float(baseline + std::min(kEdgeNoise * noise, settings.leaveLevel)));

    const double smallest = medianPeak(spans, force, base, settings.shortestPushMs)
        * settings.ripplePeakPercent / 100.0;
    std::vector<PushSpan> pushes;
    pushes.reserve(spans.size());
    bool pending = false; // a ripple that may lead into the next push
    PushSpan ripple;
    for (const PushSpan& s : spans) {
        const bool tooClose
            = !pushes.empty() && s.onset - pushes.back().end < settings.shortestGapMs;
        const bool small = force[std::size_t(s.peak)] - base < smallest
            || s.end - s.onset < settings.shortestPushMs;
        if (!tooClose && (s.cut() || !small)) {
            pushes.push_back(s);
            if (pending && ripple.end == s.onset)
                join(pushes.back(), ripple, force);
            pending = false;
            continue;
        }
        if (!pushes.empty() && pushes.back().end == s.onset) {
            join(pushes.back(), s, force);
        } else if (pending && ripple.end == s.onset) {
            join(ripple, s, force);
        } else {
            ripple = s;
            pending = true;
        }
    }
    return pushes;
}

} // namespace qv::analysis
