#pragma once

#include <QObject>

#include <functional>
#include <stop_token>
#include <thread>

namespace qv::app {

// Runs a long read on a thread of its own, so the window that waits for it
// keeps painting and answering; its progress and its end arrive as signals
// on the window's thread.
class HistoryReading : public QObject {
    Q_OBJECT
public:
    // Files done of all; may be called from the reading thread.
    using Progress = std::function<void(int done, int total)>;
    using Job = std::function<void(std::stop_token stop, const Progress& progress)>;

    using QObject::QObject;
    // Stops a read still running and waits for its thread.
    ~HistoryReading() override;

    // Starts `job`; a read still running is stopped first. What the job
    // writes before it returns is there for the slot of `finished`.
    void start(Job job);
    // Asks the running read to stop; `finished` follows once it has.
    void cancel();
    bool running() const { return running_; }

signals:
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    void stopAndWait();

    std::jthread thread_;
    bool running_ = false;
    int reads_ = 0; // on the window's thread only
};

} // namespace qv::app
