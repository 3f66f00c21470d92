#pragma once

#include "core/MeasurementRecord.h"

#include <QDialog>

#include <cstdint>

class QListWidget;

namespace qv::app {

// The attempt of a measurement to compare with: one row per attempt with
// its length; OK or a double click takes the selected one.
class CompareAttemptDlg : public QDialog {
    Q_OBJECT
public:
    CompareAttemptDlg(
        const core::MeasurementRecord& record, const QString& fileName, QWidget* parent = nullptr);

    // The chosen attempt, from 0.
    int32_t attempt() const;

private:
    QListWidget* attempts_;
};

} // namespace qv::app
