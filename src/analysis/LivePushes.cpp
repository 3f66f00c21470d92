/*
 * Feeds one attempt's force to a PushDetector in slices as the acquisition stores them, and keeps
 * the pushes it has closed measured and summed. look() converts only the samples between the last
 * index looked at and the new count and hands them to the detector. measure() then belts and
 * measures just the spans that are new. The push before them is measured again, because its cycle
 * needs the next onset. finish() looks at every kept sample, then lets the detector close a push
 * still open.
 */
#include "LivePushes.h"

#include "AttemptPushes.h"
#include "PushDetector.h"

#include "results/SignalConversion.h"

#include <algorithm>

namespace qv::analysis {

LivePushes::LivePushes(
    const core::Workspace& measurement, int32_t attempt, const PushDetectionSettings& settings)
    : record_(measurement.record)
    , attempt_(attempt)
    , bodyWeight_(bodyWeightN(measurement))
{
    // With no detector, from an attempt index out of range or a record canFindPushes rejects,
    // every later call returns 0.
    if (attempt >= 0 && attempt < core::kMaxAttempts && canFindPushes(record_))
        detector_ = std::make_unique<PushDetector>(
            settings, record_.testCalibration.forceFactor, bodyWeight_);
}

LivePushes::~LivePushes() = default;

std::size_t LivePushes::update(int32_t stored)
{
    // The newest sample waits for the next one: STOP may still take it back.
    return look(stored - 1) ? measure() : 0;
}

std::size_t LivePushes::finish(int32_t kept)
{
    look(kept);
    if (!detector_)
        return 0;
    detector_->finish();
    return measure();
}

std::size_t LivePushes::look(int32_t stored)
{
    // The clamp adds nothing for a count at or below looked_, such as stored - 1 = -1 on the first
    // tick, and never reads past the channel's length.
    const int32_t last = std::clamp(stored, looked_, int32_t(core::SampleStore::kChannelLength));
    if (!detector_ || last == looked_)
        return 0;
    force_.resize(std::size_t(last - looked_));
    results::convertSamples(record_, attempt_, core::Quantity::Force, looked_, force_);
    detector_->add(force_);
    looked_ = last;
    return force_.size();
}

std::size_t LivePushes::measure()
{
    const std::vector<PushSpan>& spans = detector_->pushes();
    const std::size_t before = pushes_.size();
    if (spans.size() == before)
        return 0;
    const std::span<const float> filtered = detector_->filtered();
    const std::vector<PushBelt> added
        = pushBelts(record_, attempt_, std::span(spans).subspan(before), filtered);
    belt_.insert(belt_.end(), added.begin(), added.end());
    // The push before the new ones gets its cycle from the first of them.
    const std::size_t from = before > 0 ? before - 1 : 0;
    // Example: with 3 pushes kept and 5 spans, from = 2, so spans 2 to 4 are measured again and
    // pushes_ is cut to 2 before they are appended.
    const std::vector<Push> measured = measurePushes(std::span(spans).subspan(from), filtered,
        std::span<const PushBelt>(belt_).subspan(from), bodyWeight_);
    pushes_.resize(from);
    pushes_.insert(pushes_.end(), measured.begin(), measured.end());
    figures_ = summarisePushes(pushes_);
    return spans.size() - before;
}

} // namespace qv::analysis
