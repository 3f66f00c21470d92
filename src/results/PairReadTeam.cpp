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

struct PairReadTeam::Job {
    int fd = -1;
    std::span<const Piece> pieces;
    std::atomic<std::size_t> next { 0 };
    // the first failure: Outcome and errno
    std::atomic<int> outcome { static_cast<int>(Outcome::Read) };
    std::atomic<int> error { 0 };
};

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
        // Announce before looking, so the caller cannot finish the read
        // between the look and the work (both sequentially consistent).
        helperBusy_.store(true);
        // the caller is still reading the fields before the pairs
        for (;;) {
            if (Job* job = job_.load()) {
                // the same handshake with the end of `run`
                helperWorking_.store(true);
                if (job_.load() == job)
                    work(*job, helperChunk_.get());
                helperWorking_.store(false);
                break;
            }
            if (!awake_.load())
                break;
            std::this_thread::yield();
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

// The next pieces until none is left or a read failed; a piece longer than
// the chunk goes a chunk at a time.
void PairReadTeam::work(Job& job, unsigned char* chunk)
{
    for (;;) {
        const std::size_t k = job.next.fetch_add(1);
        if (k >= job.pieces.size())
            return;
        const Piece& piece = job.pieces[k];
        for (std::size_t done = 0; done < piece.pairs;) {
            if (job.outcome.load() != static_cast<int>(Outcome::Read))
                return;
            const std::size_t pairs = std::min(piece.pairs - done, kPiecePairs);
            if (!readFully(job, chunk, 8 * pairs, piece.offset + static_cast<off_t>(8 * done)))
                return;
            splitPairs(chunk, piece.force + done, piece.speed + done, pairs);
            done += pairs;
        }
    }
}

void PairReadTeam::wake()
{
    if (!helperTried_)
        startHelper();
    if (!helper_.joinable())
        return;
    awake_.store(true);
    round_.fetch_add(1);
    round_.notify_one();
}

PairReadTeam::Outcome PairReadTeam::run(int fd, std::span<const Piece> pieces, int& error)
{
    Job job;
    job.fd = fd;
    job.pieces = pieces;
    job_.store(&job);
    work(job, ownChunk_.get());
    // The helper may still be inside its last piece.
    job_.store(nullptr);
    while (helperWorking_.load())
        std::this_thread::yield();
    error = job.error.load();
    return static_cast<Outcome>(job.outcome.load());
}

void PairReadTeam::finish()
{
    // A helper that wakes only now finds the read over.
    awake_.store(false);
    while (helperBusy_.load())
        std::this_thread::yield();
}

} // namespace qv::results
