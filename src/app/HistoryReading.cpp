#include "HistoryReading.h"

#include <QMetaObject>

#include <utility>

namespace qv::app {

HistoryReading::~HistoryReading()
{
    stopAndWait();
}

void HistoryReading::stopAndWait()
{
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    running_ = false;
}

void HistoryReading::start(Job job)
{
    stopAndWait();
    running_ = true;
    // What a read started earlier still posts is not this read's.
    const int read = ++reads_;
    thread_ = std::jthread([this, read, job = std::move(job)](std::stop_token stop) {
        // Posted events die with this object, so a window closed meanwhile
        // is never called back.
        const Progress report = [this, read](int done, int total) {
            QMetaObject::invokeMethod(
                this,
                [this, read, done, total] {
                    if (read == reads_)
                        emit progress(done, total);
                },
                Qt::QueuedConnection);
        };
        job(stop, report);
        const bool cancelled = stop.stop_requested();
        QMetaObject::invokeMethod(
            this,
            [this, read, cancelled] {
                if (read != reads_)
                    return;
                stopAndWait(); // the job has returned: this only joins
                emit finished(cancelled);
            },
            Qt::QueuedConnection);
    });
}

void HistoryReading::cancel()
{
    if (thread_.joinable())
        thread_.request_stop();
}

} // namespace qv::app
