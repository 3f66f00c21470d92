#pragma once

#include "analysis/AttemptPushes.h"
#include "analysis/PushDetectionSettings.h"
#include "core/Workspace.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace qv::app {

// An attempt of another measurement laid under the curve graph's (View >
// Compare with...): the measurement, read into a workspace of its own so the
// shown one is never touched, the chosen attempt, and how it is aligned.
class ComparedAttempt {
public:
    ComparedAttempt(std::unique_ptr<core::Workspace> measurement, QString path, int32_t attempt);

    const core::MeasurementRecord& record() const { return measurement_->record; }
    int32_t attempt() const { return attempt_; }
    const QString& path() const { return path_; }
    // What the readouts call it, with its test day: "Test2.qvd of
    // 13.03.2011, Attempt No. 3".
    QString name() const;

    // How many samples later its samples lie under the shown attempt's: the
    // shown attempt's first push onset minus its own, when both have one;
    // otherwise 0, the first samples lying on each other.
    int32_t shift(const analysis::AttemptPushes& shown,
        const analysis::PushDetectionSettings& detection) const;

private:
    std::unique_ptr<core::Workspace> measurement_;
    QString path_;
    int32_t attempt_;
    // its pushes, found again only when the detection's levels change
    mutable std::optional<analysis::PushDetectionSettings> detection_;
    mutable analysis::AttemptPushes pushes_;
};

// Where an attempt's first whole push begins; a push the attempt began
// inside has no onset of its own.
std::optional<int32_t> firstPushOnset(const analysis::AttemptPushes& pushes);

} // namespace qv::app
