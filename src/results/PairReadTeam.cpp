#include "PairReadTeam.h"

#include "PairSplit.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace qv::results {

namespace {

constexpr uint64_t kStop = ~uint64_t { 0 };
constexpr std::size_t kChunkBytes = 8 * PairReadTeam::kPiecePairs;

} // namespace

PairReadTeam::PairReadTeam()
    : ownChunk_(std::make_unique_for_overwrite<unsigned char[]>(kChunkBytes))
{
}

PairReadTeam::~PairReadTeam()
{
    if (helper_.joinable()) {
        round_.store(kStop);
        round_.notify_one();
        helper_.join();
    }
}

void PairReadTeam::startHelper()
{
    helperTried_ = true;
    try {
        helperChunk_ = std::make_unique_for_overwrite<unsigned char[]>(kChunkBytes);
        helper_ = std::thread([this] { helperLoop(); });
    } catch (const std::system_error&) {
        // no second thread: the calling thread reads everything
    }
}

void PairReadTeam::helperLoop()
{
    uint64_t seen = 0;
    for (;;) {
        round_.wait(seen);
        seen = round_.load();
        if (seen == kStop)
            return;
        // Announce before looking, so the caller cannot leave the read
        // between the look and the work (all sequentially consistent).
        helperBusy_.store(true);
        if (Job* job = open_.load()) {
            helperWorking_.store(true);
            if (open_.load() == job)
                work(*job, helperChunk_.get(), true);
            helperWorking_.store(false);
        }
        helperBusy_.store(false);
    }
}

// `bytes` bytes at `offset` into `chunk`; a failure is noted in the job.
bool PairReadTeam::readFully(Job& job, unsigned char* chunk, std::size_t bytes, off_t offset)
{
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n
            = ::pread(job.fd, chunk + got, bytes - got, offset + static_cast<off_t>(got));
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        const int failure = n < 0 ? errno : 0;
        if (failure == EINTR)
            continue;
        int expected = static_cast<int>(Outcome::Read);
        if (failure == 0)
            job.outcome.compare_exchange_strong(expected, static_cast<int>(Outcome::PastEnd));
        else if (job.outcome.compare_exchange_strong(
                     expected, static_cast<int>(Outcome::ReadError)))
            job.error.store(failure);
        return false;
    }
    return true;
}

// A chunk at a time; false once the read has failed or was left.
bool PairReadTeam::readPiece(Job& job, const Piece& piece, unsigned char* chunk)
{
    for (std::size_t done = 0; done < piece.pairs;) {
        if (job.stop.load() || job.outcome.load() != static_cast<int>(Outcome::Read))
            return false;
        const std::size_t pairs = std::min(piece.pairs - done, kPiecePairs);
        if (!readFully(job, chunk, 8 * pairs, piece.offset + static_cast<off_t>(8 * done)))
            return false;
        splitPairs(chunk, piece.force + done, piece.speed + done, pairs);
        done += pairs;
    }
    return true;
}

// Takes the added pieces one by one. The helper waits for more until the
// caller closes the read; the caller takes what is left.
void PairReadTeam::work(Job& job, unsigned char* chunk, bool waitForMore)
{
    for (;;) {
        std::size_t k = job.next.load();
        if (k < job.added.load()) {
            if (job.next.compare_exchange_weak(k, k + 1) && !readPiece(job, job.pieces[k], chunk))
                return;
            continue;
        }
        if (!waitForMore || job.closed.load())
            return;
        std::this_thread::yield();
    }
}

void PairReadTeam::begin(int fd)
{
    job_.fd = fd;
    job_.added.store(0);
    job_.next.store(0);
    job_.closed.store(false);
    job_.stop.store(false);
    job_.outcome.store(static_cast<int>(Outcome::Read));
    job_.error.store(0);
    if (!helperTried_)
        startHelper();
    if (!helper_.joinable())
        return;
    open_.store(&job_);
    round_.fetch_add(1);
    round_.notify_one();
}

// Returns when the helper has left the read, and the round.
void PairReadTeam::leave()
{
    open_.store(nullptr);
    while (helperWorking_.load())
        std::this_thread::yield();
    // A helper that wakes only now finds no read.
    while (helperBusy_.load())
        std::this_thread::yield();
}

PairReadTeam::FileRead::FileRead(PairReadTeam& team, int fd)
    : team_(team)
{
    team_.begin(fd);
}

PairReadTeam::FileRead::~FileRead()
{
    if (!ran_) {
        team_.job_.stop.store(true);
        team_.job_.closed.store(true);
    }
    team_.leave();
}

void PairReadTeam::FileRead::add(const Piece& piece)
{
    Job& job = team_.job_;
    const std::size_t k = job.added.load();
    if (k < kRoom) {
        job.pieces[k] = piece;
        job.added.store(k + 1);
    } else {
        readPiece(job, piece, team_.ownChunk_.get());
    }
}

PairReadTeam::Outcome PairReadTeam::FileRead::run(int& error)
{
    Job& job = team_.job_;
    job.closed.store(true);
    work(job, team_.ownChunk_.get(), false);
    ran_ = true;
    // The helper may still be inside its last piece.
    team_.leave();
    error = job.error.load();
    return static_cast<Outcome>(job.outcome.load());
}

} // namespace qv::results
