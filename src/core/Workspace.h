#pragma once

#include "AcquisitionControl.h"
#include "CalibrationSet.h"
#include "GraphSettings.h"
#include "MeasurementRecord.h"
#include "SampleStore.h"
#include "SubjectDetails.h"

#include <cstdint>

namespace qv::core {

// Settings kept in the calibration file.
struct Settings {
    CalibrationSet currentCalibration;
    GraphSettings graphSettings;
    int32_t powerTestTime = 5; // s

    bool operator==(const Settings&) const = default;
};

// Everything the program holds for its whole run: the measurement, the
// settings, the scratch stores and the acquisition blocks. The program
// creates one and passes it by reference; tests build their own.
struct Workspace {
    MeasurementRecord record;
    SubjectDetails subjectDetails;
    Settings settings;

    SampleStore calibrationStore;
    SampleStore weighingStore;

    AcquisitionControl testControl;
    AcquisitionControl calibrationControl;
    AcquisitionControl checkControl;
    AcquisitionControl weighingControl;

    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
};

} // namespace qv::core
