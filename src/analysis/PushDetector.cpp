#include "PushDetector.h"

#include "Baseline.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace qv::analysis {

namespace {

constexpr int32_t kLearnSamples = 1000; // the first second gives the first baseline
// Rising and falling are judged over 20 ms: a slow push's foot still
// rises by several noise widths in that time.
constexpr int32_t kSlopeSamples = 20;
constexpr int32_t kSettleSamples = 40; // the baseline after a push, from its next 40 ms
// The baseline follows the quiet plate within some 100 ms, which keeps up
// with a leaning skater; the noise is judged over half a second.
constexpr double kBaselineFollow = 1.0 / 100.0;
constexpr double kNoiseFollow = 1.0 / 500.0;
// A sample this far from its neighbours' median is a spike: further than
// hum or a push's steepest flank carries a sample in two ms.
constexpr double kSpikeLevel = 20.0;
constexpr double kSpikeQuanta = 10.0;
// The levels follow the noise every 64 quiet samples: it changes over half
// a second, and working them out every sample took a fifth of
// analysis_bench's time.
constexpr int32_t kLevelsEvery = 64;
// Levels in noise widths: seldom reached by the quiet plate, soon by a push.
constexpr double kEnterNoise = 8.0;
constexpr double kLeaveNoise = 4.0;
constexpr double kEdgeNoise = 1.5;
constexpr double kFlatNoise = 2.0;
// Samples further than this from the baseline are no noise of the plate's.
constexpr double kQuietNoise = 5.0;
// Levels in shares of the body weight: a heavy skater's plate moves more.
constexpr double kEnterWeight = 0.05;
constexpr double kLeaveWeight = 0.02;

Leg other(Leg leg)
{
    return leg == Leg::Left ? Leg::Right : Leg::Left;
}

void insertSorted(std::vector<double>& values, double value)
{
    values.insert(std::upper_bound(values.begin(), values.end(), value), value);
}

} // namespace

PushDetector::PushDetector(
    const PushDetectionSettings& settings, double quantum, double bodyWeightN)
    : settings_(settings)
    , quantum_(std::fabs(quantum))
    , bodyWeight_(bodyWeightN > 0.0 ? bodyWeightN : 0.0)
    , spikes_(float(std::max(kSpikeLevel, kSpikeQuanta * quantum_)))
    , hum_(settings.mains)
    , referenceLeg_(settings.firstLeg)
{
}

double PushDetector::noise() const
{
    return std::sqrt(variance_);
}

void PushDetector::add(float force)
{
    spikes_.add(force);
    process(false);
}

void PushDetector::add(std::span<const float> force)
{
    spikes_.add(force);
    process(false);
}

void PushDetector::finish()
{
    spikes_.finish();
    process(true);
    const int32_t last = int32_t(filtered().size()) - 1;
    switch (state_) {
    case State::Rising:
    case State::Falling:
        current_.span.cutAtEnd = true;
        complete(last, false);
        emitGroup(float(baseline_));
        break;
    case State::Settling:
        emitGroup(float(settled_ > 0 ? settleSum_ / settled_ : baseline_));
        break;
    case State::Learning:
    case State::Idle:
    case State::Ignoring:
        break;
    }
    state_ = State::Idle;
}

inline void PushDetector::follow(int32_t j, float f)
{
    const double above = f - baseline_;
    if (above >= leave_)
        return;
    baseline_ += kBaselineFollow * above;
    if (above * above < kQuietNoise * kQuietNoise * variance_ + quantum_ * quantum_) {
        variance_ += kNoiseFollow * (above * above - variance_);
        const double plate = spikes_.filtered()[std::size_t(j)] - baseline_;
        if (j == latest_)
            hum_.learnLatest(plate);
        else
            hum_.learn(j, plate);
    }
    if (++followed_ % kLevelsEvery == 0)
        setLevels();
}

void PushDetector::process(bool last)
{
    const std::span<const float> force = spikes_.filtered();
    const auto available = int32_t(force.size());
    if (state_ == State::Learning) {
        if (available < kLearnSamples && !(last && available > 0))
            return;
        learn();
    }
    makeRoom(std::size_t(available));
    float* const clean = clean_.data();
    Followed* const history = history_.data();
    for (int32_t j = next_; j < available; ++j) {
        const float f = force[std::size_t(j)] - hum_.next();
        clean[j] = f;
        latest_ = j;
        // Most samples are the quiet plate's or a push's top and need no trip
        // through the states; with the arrays written in place this took
        // analysis_bench from 14 to 9 ms for ten full attempts.
        const bool quiet = state_ == State::Idle && f - baseline_ < enter_;
        const bool pushing = state_ == State::Rising && f - baseline_ >= leave_;
        if (quiet) {
            follow(j, f);
        } else if (!pushing) {
            cleanCount_ = std::size_t(j) + 1;
            step(j);
        }
        history[j] = { float(baseline_), float(variance_) };
    }
    next_ = available;
    cleanCount_ = std::size_t(available);
}

void PushDetector::makeRoom(std::size_t samples)
{
    clean_.makeRoom(samples, cleanCount_);
    history_.makeRoom(samples, std::size_t(next_));
}

// The first baseline from the force averaged over a hum period, which no
// hum moves; the hum and the noise from the samples near it.
void PushDetector::learn()
{
    const std::span<const float> all = spikes_.filtered();
    const std::span<const float> force
        = all.first(std::min(all.size(), std::size_t(kLearnSamples)));
    const std::size_t period = std::max<std::size_t>(1, hum_.period());
    std::vector<double> prefix(force.size() + 1);
    for (std::size_t i = 0; i < force.size(); ++i)
        prefix[i + 1] = prefix[i] + force[i];
    std::vector<float> smooth(force.size());
    for (std::size_t i = 0; i < force.size(); ++i) {
        const std::size_t first = i - std::min(i, period / 2);
        const std::size_t last = std::min(force.size(), first + period);
        smooth[i] = float((prefix[last] - prefix[first]) / double(last - first));
    }
    const Baseline first = findBaseline(smooth, quantum_);
    baseline_ = first.level;
    variance_ = first.noise * first.noise;
    setLevels();

    const std::unique_ptr<bool[]> quiet(new bool[force.size()]);
    for (std::size_t i = 0; i < force.size(); ++i)
        quiet[i] = std::fabs(smooth[i] - baseline_) < bandWidth(quantum_) / 2.0;
    hum_.start(force, std::span(quiet.get(), force.size()));
    double squares = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < force.size(); ++i) {
        if (!quiet[i])
            continue;
        const double above = force[i] - hum_.at(int32_t(i)) - baseline_;
        if (std::fabs(above) >= bandWidth(quantum_) / 2.0)
            continue;
        squares += above * above;
        ++count;
    }
    if (count > 0)
        variance_ = squares / double(count);
    setLevels();
    state_ = State::Idle;
}

void PushDetector::setLevels()
{
    const double noise = std::sqrt(variance_);
    enter_ = float(std::max({ settings_.enterLevel, settings_.leaveLevel, kEnterNoise * noise,
        kEnterWeight * bodyWeight_ }));
    leave_ = std::min(enter_,
        float(std::max({ settings_.leaveLevel, kLeaveNoise * noise, kLeaveWeight * bodyWeight_ })));
    edge_ = std::min(leave_, float(std::max(kEdgeNoise * noise, 0.75 * quantum_)));
    flat_ = float(std::max(kFlatNoise * noise, 0.5 * quantum_));
}

void PushDetector::step(int32_t j)
{
    const std::span<const float> force = filtered();
    const float f = force[std::size_t(j)];
    const auto above = float(f - baseline_);
    switch (state_) {
    case State::Learning:
    case State::Idle:
        if (above >= enter_)
            startRise(j);
        else
            follow(j, f);
        break;
    case State::Settling:
        if (above >= enter_) {
            startRise(j);
            break;
        }
        follow(j, f);
        settleSum_ += f;
        if (++settled_ == kSettleSamples) {
            emitGroup(float(settleSum_ / settled_));
            state_ = State::Idle;
        }
        break;
    case State::Ignoring:
        if (above < leave_)
            state_ = State::Idle;
        break;
    case State::Rising:
        if (above < leave_) {
            fallStart_ = j;
            state_ = State::Falling;
        }
        break;
    case State::Falling:
        if (above >= enter_) {
            const int32_t valley = lowest(fallStart_, j);
            if (valley - current_.span.onset < settings_.shortestGapMs) {
                state_ = State::Rising;
                break;
            }
            complete(valley, true);
            current_ = { {}, false };
            current_.span.onset = valley;
            current_.span.baselineBefore = float(baseline_);
            state_ = State::Rising;
            break;
        }
        if (const int32_t e = j - kSlopeSamples;
            e >= fallStart_ && force[std::size_t(e)] - f < flat_) {
            complete(e, false);
            for (int32_t k = e + 1; k <= j; ++k)
                step(k);
        } else if (above <= edge_) {
            complete(j, false);
        }
        break;
    }
}

void PushDetector::startRise(int32_t j)
{
    const std::span<const float> force = filtered();
    int32_t k = j;
    while (k > floor_ && force[std::size_t(k)] - baseline_ > edge_
        && (k - kSlopeSamples < floor_
            || force[std::size_t(k)] - force[std::size_t(k - kSlopeSamples)] >= flat_))
        --k;
    const bool cutAtStart = k == 0 && force[0] - baseline_ > edge_;
    if (k == floor_ && k > 0)
        k = lowest(floor_, j);
    // The baseline from before the onset, untouched by the rise's foot.
    if (k > 0) {
        baseline_ = history_[std::size_t(k - 1)].baseline;
        variance_ = history_[std::size_t(k - 1)].variance;
        setLevels();
    }

    if (state_ == State::Settling) {
        if (!group_.empty() && k - group_.back().span.onset < settings_.shortestGapMs) {
            // The push dipped to the baseline and rose again: still the same push.
            current_ = group_.back();
            group_.pop_back();
            baseline_ = current_.span.baselineBefore;
            setLevels();
            state_ = State::Rising;
            return;
        }
        emitGroup(float(settled_ > 0 ? settleSum_ / settled_ : baseline_));
    }
    if (!pushes_.empty() && k - pushes_.back().onset < settings_.shortestGapMs) {
        state_ = State::Ignoring;
        return;
    }
    current_ = { {}, false };
    current_.span.onset = k;
    current_.span.cutAtStart = cutAtStart;
    current_.span.baselineBefore = float(baseline_);
    state_ = State::Rising;
}

void PushDetector::complete(int32_t end, bool touching)
{
    PushSpan& span = current_.span;
    span.end = end;
    span.peak = highest(span.onset, end);
    span.baselineAfter = span.baselineBefore;
    current_.ripple = isRipple(span);
    group_.push_back(current_);
    floor_ = end;
    if (!current_.ripple && group_.size() > 1) {
        // The pushes before this one are final now; ripples join the push
        // before them, or this one when there is none.
        Candidate last = group_.back();
        group_.pop_back();
        std::vector<Candidate> kept;
        for (const Candidate& c : group_) {
            if (!c.ripple)
                kept.push_back(c);
            else if (!kept.empty())
                join(kept.back().span, c.span);
            else
                join(last.span, c.span);
        }
        group_.clear();
        for (const Candidate& c : kept)
            emit(c.span);
        group_.push_back(last);
    }
    if (!touching) {
        state_ = State::Settling;
        settled_ = 0;
        settleSum_ = 0.0;
    }
}

void PushDetector::emitGroup(float baselineAfter)
{
    std::vector<Candidate> kept;
    std::vector<PushSpan> leading;
    for (const Candidate& c : group_) {
        if (!c.ripple) {
            kept.push_back(c);
            for (const PushSpan& r : leading)
                join(kept.back().span, r);
            leading.clear();
        } else if (!kept.empty()) {
            join(kept.back().span, c.span);
        } else {
            leading.push_back(c.span);
        }
    }
    group_.clear();
    if (!kept.empty())
        kept.back().span.baselineAfter = baselineAfter;
    for (const Candidate& c : kept)
        emit(c.span);
}

void PushDetector::emit(PushSpan span)
{
    if (pushes_.empty()) {
        span.leg = settings_.firstLeg;
        span.strokes = 1;
        referenceOnset_ = span.onset;
        referenceLeg_ = span.leg;
    } else {
        // A cycle near twice the usual one is a missed push: the legs stay
        // in step; one far shorter is an extra push between two.
        const int32_t cycle = span.onset - referenceOnset_;
        int32_t strokes = 1;
        if (cycles_.size() >= 3)
            strokes = int32_t(std::lround(cycle / cycles_[cycles_.size() / 2]));
        span.strokes = strokes;
        span.leg = strokes % 2 == 0 ? referenceLeg_ : other(referenceLeg_);
        if (strokes > 0) {
            if (strokes == 1 && !pushes_.back().cutAtStart && !span.cutAtStart)
                insertSorted(cycles_, cycle);
            referenceOnset_ = span.onset;
            referenceLeg_ = span.leg;
        }
    }
    if (!span.cut())
        insertSorted(peaks_, filtered()[std::size_t(span.peak)] - span.baselineAt(span.peak));
    pushes_.push_back(span);
}

void PushDetector::join(PushSpan& into, const PushSpan& from) const
{
    into.onset = std::min(into.onset, from.onset);
    into.end = std::max(into.end, from.end);
    into.cutAtStart = into.cutAtStart || from.cutAtStart;
    into.cutAtEnd = into.cutAtEnd || from.cutAtEnd;
    into.peak = highest(into.onset, into.end);
}

bool PushDetector::isRipple(const PushSpan& span) const
{
    if (span.cut())
        return false;
    if (span.end - span.onset < settings_.shortestPushMs)
        return true;
    if (peaks_.empty())
        return false;
    const double median = peaks_[peaks_.size() / 2];
    return filtered()[std::size_t(span.peak)] - span.baselineBefore
        < settings_.ripplePeakPercent / 100.0 * median;
}

// A loop keeping the value, not max_element: that reloads it through the
// iterator and makes the whole analysis a fifth slower (bench/analysis).
int32_t PushDetector::highest(int32_t from, int32_t to) const
{
    const std::span<const float> force = filtered();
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

int32_t PushDetector::lowest(int32_t from, int32_t to) const
{
    const std::span<const float> force = filtered();
    return int32_t(std::min_element(force.begin() + from, force.begin() + to + 1) - force.begin());
}

std::vector<PushSpan> findPushes(std::span<const float> force,
    const PushDetectionSettings& settings, double quantum, double bodyWeightN,
    std::vector<float>* filtered)
{
    PushDetector detector(settings, quantum, bodyWeightN);
    detector.add(force);
    detector.finish();
    if (filtered)
        filtered->assign(detector.filtered().begin(), detector.filtered().end());
    return detector.pushes();
}

} // namespace qv::analysis
