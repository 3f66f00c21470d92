#pragma once

#include <QObject>

namespace qv::app {

// Turns SIGTERM and SIGINT into a normal end of the event loop, so logout,
// shutdown and Ctrl+C still write the calibration file. A signal that comes
// while a start-up message box is open ends that box and is remembered, so
// the program then ends instead of opening its window.
class SignalQuit : public QObject {
    Q_OBJECT
public:
    explicit SignalQuit(QObject* parent = nullptr);
    ~SignalQuit() override;

    bool requested() const { return requested_; }

private:
    bool requested_ = false;
};

} // namespace qv::app
