#pragma once

#include "DialogBarHost.h"

#include <QString>

namespace qv::app {

// What the main frame offers a running test besides its dialog bar.
class TestHost : public DialogBarHost {
public:
    // "Data not saved. Save?" before a new test replaces the record; false
    // when the data were to be saved and were not, so the test must not start.
    virtual bool askToSaveFirst() = 0;
    // Save (32781) after EXIT; true when the file was written.
    virtual bool saveMeasurement() = 0;
    // A new test starts without a file name.
    virtual void forgetLastFilePath() = 0;
    // The record's flags changed: the commands follow them.
    virtual void updateCommandStates() = 0;
    // The status bar's idle text, once a test has ended.
    virtual void showReady() = 0;
};

} // namespace qv::app
