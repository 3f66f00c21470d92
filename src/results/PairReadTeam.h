#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>

namespace qv::results {

// Reads the sample pairs of a file and spreads them into their channels on
// the calling thread and on one kept helper thread at once, piece by piece,
// each taking the next piece. Every byte is copied twice (from the file into
// a chunk, from the chunk into the channels), and two cores share that.
// The helper sleeps between reads: `wake` calls it at the start of a read,
// so it is up by the time the pairs are known, and `finish` sends it back.
// Fast path: benchmark results_file_bench BM_ReadAgainstRawRead, test PairReadTeam.*.
class PairReadTeam {
public:
    // `pairs` pairs at byte `offset` of the file, into force[0..] and speed[0..].
    struct Piece {
        off_t offset = 0;
        std::size_t pairs = 0;
        int32_t* force = nullptr;
        int32_t* speed = nullptr;
    };

    enum class Outcome { Read, PastEnd, ReadError };

    PairReadTeam();
    ~PairReadTeam();
    PairReadTeam(const PairReadTeam&) = delete;
    PairReadTeam& operator=(const PairReadTeam&) = delete;

    // Calls the helper (started on the first read) for a read.
    void wake();
    // Every piece read and spread; `error` holds errno of a ReadError.
    // Between wake and finish, or alone on the calling thread.
    Outcome run(int fd, std::span<const Piece> pieces, int& error);
    // Returns when the helper has left the read.
    void finish();

    // Wakes the team for one read.
    struct Shift {
        explicit Shift(PairReadTeam& team)
            : team(team)
        {
            team.wake();
        }
        ~Shift() { team.finish(); }
        Shift(const Shift&) = delete;
        Shift& operator=(const Shift&) = delete;
        PairReadTeam& team;
    };

    // Pairs read at once: a chunk that stays in the core's cache while its
    // pairs are spread (results_file_bench BM_ReadAgainstRawRead was best at
    // 512 KiB, against 128 KiB, 256 KiB and 2.5 MiB). A whole attempt is one
    // piece, so the two threads share a file's attempts evenly.
    static constexpr std::size_t kPiecePairs = std::size_t { 64 } << 10;

private:
    struct Job;
    static bool readFully(Job& job, unsigned char* chunk, std::size_t bytes, off_t offset);
    void work(Job& job, unsigned char* chunk);
    void helperLoop();
    void startHelper();

    std::unique_ptr<unsigned char[]> ownChunk_;
    std::unique_ptr<unsigned char[]> helperChunk_;
    std::thread helper_;
    bool helperTried_ = false;
    // a new value wakes the helper; kStop ends it
    std::atomic<uint64_t> round_ { 0 };
    std::atomic<bool> awake_ { false };
    std::atomic<Job*> job_ { nullptr };
    // the helper is inside the read / inside a job
    std::atomic<bool> helperBusy_ { false };
    std::atomic<bool> helperWorking_ { false };
};

} // namespace qv::results
