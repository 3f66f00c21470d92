#pragma once

#include <QObject>

#include <functional>

namespace qv::app {

// Turns SIGTERM and SIGINT into a normal end of the event loop, so logout,
// shutdown and Ctrl+C still write the calibration file. A signal that comes
// while a start-up message box is open ends that box and is remembered, so
// the program then ends instead of opening its window. Once the program is
// up, a signal that comes while a message box or dialog waits for an answer
// runs the end at once: resuming the interrupted flow would take the box's
// missing answer for one (a No that gives up a recording).
class SignalQuit : public QObject {
    Q_OBJECT
public:
    explicit SignalQuit(QObject* parent = nullptr);
    ~SignalQuit() override;

    bool requested() const { return requested_; }

    // What ends the program from inside a box; it does not return.
    void setEndNow(std::function<void()> endNow) { endNow_ = std::move(endNow); }
    // The main event loop starts: a signal in it, outside any box, ends it.
    void mainLoopStarts() { mainLoop_ = true; }

private:
    void quit();

    bool requested_ = false;
    bool mainLoop_ = false;
    std::function<void()> endNow_;
};

} // namespace qv::app
