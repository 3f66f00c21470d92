/*
 * Wraps an attempt of another measurement for the curve graph. name builds its readout label from
 * the file name, the test date and the attempt number counted from 1. shift aligns it to the shown
 * attempt by their first whole pushes. shift keeps this attempt's pushes and analyses it again
 * only when the detection settings differ from the last ones it used.
 */
#include "ComparedAttempt.h"

#include "results/TestDateText.h"

#include <QFileInfo>

#include <utility>

namespace qv::app {

ComparedAttempt::ComparedAttempt(
    std::unique_ptr<core::Workspace> measurement, QString path, int32_t attempt)
    : measurement_(std::move(measurement))
    , path_(std::move(path))
    , attempt_(attempt)
{
}

QString ComparedAttempt::name() const
{
    return QStringLiteral("%1 of %2, Attempt No. %3")
        .arg(QFileInfo(path_).fileName(),
            QString::fromStdString(results::testDateText(record().testDateTime, "%d.%m.%Y")))
        .arg(attempt_ + 1);
}

int32_t ComparedAttempt::shift(
    const analysis::AttemptPushes& shown, const analysis::PushDetectionSettings& detection) const
{
    // The cache is empty at first, so the first call always analyses.
    if (detection_ != detection) {
        pushes_ = analysis::analyseAttempt(*measurement_, attempt_, detection);
        detection_ = detection;
    }
    const std::optional<int32_t> shownOnset = firstPushOnset(shown);
    const std::optional<int32_t> ownOnset = firstPushOnset(pushes_);
    // With the shown attempt's onset at 120 and this one's at 80, its samples lie 40 later. A
    // missing onset on either side gives 0.
    return shownOnset && ownOnset ? *shownOnset - *ownOnset : 0;
}

std::optional<int32_t> firstPushOnset(const analysis::AttemptPushes& pushes)
{
    for (const analysis::Push& push : pushes.pushes)
        if (!push.span.cutAtStart)
            return push.span.onset;
    return std::nullopt;
}

} // namespace qv::app
