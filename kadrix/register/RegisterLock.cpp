#include "register/RegisterLock.h"

#include "register/TextConvert.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kadrix::reg {

namespace {

// The byte every change locks, and the one a waiting station shares.
constexpr off_t lockByte = 0;
constexpr off_t waitingByte = 1;

// Open-file-description locks belong to this descriptor alone, so no other
// open or close of the file in the process can drop them; a system without
// them (EINVAL) takes the classic process-wide lock.
bool setLock(int fd, short type, off_t byte, int& error)
{
    struct flock range { };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0)
        return true;
    if (errno == EINVAL) {
        range.l_pid = 0;
        if (::fcntl(fd, F_SETLK, &range) == 0)
            return true;
    }
    error = errno == EACCES ? EAGAIN : errno;
    return false;
}

// Every station must be able to lock it, whoever made it first.
int openLockFile(const std::filesystem::path& path)
{
    const int made = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made >= 0) {
        ::fchmod(made, 0666);
        return made;
    }
    if (errno != EEXIST)
        return -1;
    return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

using Clock = std::chrono::steady_clock;

// A pause that grows from 1 ms to 50 ms, never past the deadline.
class Pause {
public:
    explicit Pause(Clock::time_point deadline)
        : deadline_(deadline)
    {
    }
    // False once the deadline has passed.
    bool wait()
    {
        const Clock::time_point now = Clock::now();
        if (now >= deadline_)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause_, deadline_ - now));
        pause_ = std::min(pause_ * 2, std::chrono::milliseconds(50));
        return true;
    }

private:
    Clock::time_point deadline_;
    std::chrono::milliseconds pause_ { 1 };
};

} // namespace

RegisterLock::RegisterLock(const std::filesystem::path& root, std::chrono::milliseconds timeout)
{
    fd_ = openLockFile(root / fileName);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    acquire(timeout);
}

RegisterLock::~RegisterLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor releases the lock
}

// A non-blocking attempt repeated with a growing pause: a blocking wait
// could not be given up after the timeout.
void RegisterLock::acquire(std::chrono::milliseconds timeout)
{
    Pause pause(Clock::now() + timeout);
    bool waiting = false;
    for (;;) {
        int error = 0;
        if (setLock(fd_, F_WRLCK, lockByte, error)) {
            error_ = 0;
            break;
        }
        error_ = error == EINTR ? EAGAIN : error;
        if (error_ != EAGAIN)
            break;
        // Said once; a lock that cannot say it waits still waits.
        if (!waiting)
            waiting = setLock(fd_, F_RDLCK, waitingByte, error);
        if (!pause.wait())
            break;
    }
    int ignored = 0;
    if (waiting)
        setLock(fd_, F_UNLCK, waitingByte, ignored);
    if (error_ != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool RegisterLock::othersWaiting() const
{
    struct flock probe { };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = waitingByte;
    probe.l_len = 1;
    if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) {
        probe.l_pid = 0;
        if (errno != EINVAL || ::fcntl(fd_, F_GETLK, &probe) != 0)
            return false;
    }
    return probe.l_type != F_UNLCK;
}

bool RegisterLock::letOthersIn(std::chrono::milliseconds timeout)
{
    if (fd_ < 0)
        return false;
    if (!othersWaiting())
        return true;
    int ignored = 0;
    setLock(fd_, F_UNLCK, lockByte, ignored);
    // They take it in their own time (their pause is up to 50 ms); this one
    // asks again once none waits, so as not to take it back before them.
    Pause pause(Clock::now() + timeout);
    while (othersWaiting() && pause.wait()) { }
    acquire(timeout);
    return locked();
}

std::u16string lockFailureText(const std::u16string& dataRoot, int error)
{
    if (error == EAGAIN)
        return u"The register " + dataRoot
            + u" is in use by another station for too long; nothing was changed. Try again.";
    return u"The register " + dataRoot + u" cannot be locked (" + toWide(std::strerror(error))
        + u"); nothing was changed.";
}

} // namespace kadrix::reg
