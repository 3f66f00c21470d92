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

// Open-file-description locks belong to this descriptor alone, so no other
// open or close of the file in the process can drop them; a system without
// them (EINVAL) takes the classic process-wide lock.
bool tryLock(int fd, int& error)
{
    struct flock whole { };
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
        return true;
    if (errno == EINVAL) {
        whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &whole) == 0)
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

} // namespace

RegisterLock::RegisterLock(const std::filesystem::path& root, std::chrono::milliseconds timeout)
{
    fd_ = openLockFile(root / fileName);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // A non-blocking attempt repeated with a growing pause: a blocking wait
    // could not be given up after the timeout.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    std::chrono::milliseconds pause(1);
    for (;;) {
        int error = 0;
        if (tryLock(fd_, error))
            return;
        if (error != EAGAIN && error != EINTR) {
            error_ = error;
            break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            error_ = EAGAIN;
            break;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    ::close(fd_);
    fd_ = -1;
}

RegisterLock::~RegisterLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor releases the lock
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
