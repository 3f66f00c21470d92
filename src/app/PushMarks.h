#pragma once

#include "analysis/AttemptPushes.h"
#include "analysis/PushDetectionSettings.h"
#include "render/AttemptSamplesKey.h"

#include <cstdint>
#include <optional>

namespace qv::app {

// Whether the curve graph marks the pushes (View > Pushes, kept in the
// program's settings, on until the user turns it off) and the shown
// attempt's pushes, found again only when its samples, the body weight or
// the detection's levels change.
class PushMarks {
public:
    PushMarks();

    bool shown() const { return shown_; }
    void setShown(bool shown);

    // The detection's levels, kept in the program's settings.
    const analysis::PushDetectionSettings& detection() const { return detection_; }
    void setDetection(const analysis::PushDetectionSettings& detection);

    const analysis::AttemptPushes& of(const core::Workspace& measurement, int32_t attempt) const;

    // The push of the attempt whose onset .. end holds `sample`, if any.
    std::optional<analysis::PushSpan> pushAt(
        const core::Workspace& measurement, int32_t attempt, int64_t sample) const;

private:
    struct Key {
        render::AttemptSamplesKey samples;
        int32_t sampleCount = 0;
        double bodyWeight = 0.0;
        analysis::PushDetectionSettings detection;

        bool operator==(const Key&) const = default;
    };

    bool shown_ = true;
    analysis::PushDetectionSettings detection_;
    mutable std::optional<Key> key_;
    mutable analysis::AttemptPushes pushes_;
};

} // namespace qv::app
