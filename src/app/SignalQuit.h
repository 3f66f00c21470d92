#pragma once

#include <QObject>

namespace qv::app {

// Turns SIGTERM and SIGINT into a normal end of the event loop, so logout,
// shutdown and Ctrl+C still write the calibration file.
class SignalQuit : public QObject {
    Q_OBJECT
public:
    explicit SignalQuit(QObject* parent = nullptr);
    ~SignalQuit() override;
};

} // namespace qv::app
