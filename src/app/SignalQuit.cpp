/*
 * Turns SIGTERM and SIGINT into a quit from inside the Qt event loop, using a socket pair. The
 * handler only writes one byte. A socket notifier reads that byte back in the event loop and calls
 * quit, which records the request, may run the end-now action, and exits every running loop.
 */
#include "SignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::app {

namespace {

int signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    // write is async-signal-safe. Its result is ignored because a handler can do nothing useful on
    // failure.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

SignalQuit::SignalQuit(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        quit();
    });
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void SignalQuit::quit()
{
    requested_ = true;
    // Once the main loop runs, a box nests at loop level 2. Before that, a start-up box runs at
    // level 1, so a signal outside any box does not call endNow_.
    const int boxLevel = mainLoop_ ? 2 : 1;
    if (endNow_ && QThread::currentThread()->loopLevel() >= boxLevel)
        endNow_();
    QCoreApplication::exit(0); // ends nested loops too, such as a message box
}

SignalQuit::~SignalQuit()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

} // namespace qv::app
