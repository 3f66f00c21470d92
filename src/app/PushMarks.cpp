/*
 * Keeps the show-pushes flag and the detection settings in QSettings, and caches one attempt's
 * push analysis. of() builds a key from the attempt's sample identity, its sample count, the body
 * weight and the detection settings. It reruns analyseAttempt only when that key differs from the
 * last one. Only one attempt is cached, so switching between attempts reanalyses each time. pushAt
 * searches whatever of() returns.
 */
#include "PushMarks.h"

#include "PushDetectionDlg.h"

#include <QSettings>
#include <QString>

namespace qv::app {

namespace {

const QString kShownKey = QStringLiteral("view/pushes");

} // namespace

// The flag is on when its key has never been stored.
PushMarks::PushMarks()
    : shown_(QSettings().value(kShownKey, true).toBool())
    , detection_(storedPushDetection())
{
}

void PushMarks::setShown(bool shown)
{
    shown_ = shown;
    QSettings().setValue(kShownKey, shown);
}

void PushMarks::setDetection(const analysis::PushDetectionSettings& detection)
{
    detection_ = detection;
    storePushDetection(detection);
}

const analysis::AttemptPushes& PushMarks::of(
    const core::Workspace& measurement, int32_t attempt) const
{
    const core::MeasurementRecord& record = measurement.record;
    // An attempt outside 0..kMaxAttempts-1 is never used as an index. It gets a sample count of 0
    // in the key and an empty result.
    const bool held = attempt >= 0 && attempt < core::kMaxAttempts;
    const Key key { render::AttemptSamplesKey::of(&record, attempt),
        held ? record.sampleCount[std::size_t(attempt)] : 0, analysis::bodyWeightN(measurement),
        detection_ };
    // key_ starts empty, so the first call always analyses.
    if (key_ != key) {
        pushes_ = held ? analysis::analyseAttempt(measurement, attempt, detection_)
                       : analysis::AttemptPushes {};
        key_ = key;
    }
    return pushes_;
}

std::optional<analysis::PushSpan> PushMarks::pushAt(
    const core::Workspace& measurement, int32_t attempt, int64_t sample) const
{
    // Returns the first push, in result order, whose inclusive onset..end range holds the sample.
    for (const analysis::Push& push : of(measurement, attempt).pushes)
        if (push.span.onset <= sample && sample <= push.span.end)
            return push.span;
    return std::nullopt;
}

} // namespace qv::app
