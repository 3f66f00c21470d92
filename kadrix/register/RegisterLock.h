#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace kadrix::reg {

// A POSIX record lock on the lock file in the register's root, so that
// stations sharing the register over a network folder change its files one
// at a time. Held only while a file is read, changed and written again,
// never while a window waits for the operator. The system releases it when
// the holding process ends, however it ends.
//
// A station that finds the lock taken says so while it waits (a shared lock
// on the file's second byte), so that a long change made in steps, such as
// an import, lets it in between two steps.
class RegisterLock {
public:
    // Waits up to `timeout` for the lock; `locked()` tells whether it came.
    RegisterLock(const std::filesystem::path& root, std::chrono::milliseconds timeout);
    ~RegisterLock();
    RegisterLock(const RegisterLock&) = delete;
    RegisterLock& operator=(const RegisterLock&) = delete;

    bool locked() const { return error_ == 0; }
    // errno of the failure: EAGAIN when another station held the lock for
    // the whole timeout.
    int error() const { return error_; }

    // Between two steps of a long change: when other stations wait, lets
    // them have the lock first and takes it again after them, waiting up
    // to `timeout`; else keeps it. False when it did not come back
    // (`error()` says why).
    bool letOthersIn(std::chrono::milliseconds timeout);

    // The lock file's name in the root.
    static constexpr const char* fileName = ".kadrix.lock";

private:
    void acquire(std::chrono::milliseconds timeout);
    bool othersWaiting() const;

    int fd_ = -1;
    int error_ = 0;
};

// The operator's text for a lock that did not come, naming the register.
std::u16string lockFailureText(const std::u16string& dataRoot, int error);

} // namespace kadrix::reg
