#pragma once

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace qv::results {

// Reads the sample pairs of a file and spreads them into their channels on
// the calling thread and on one kept helper thread at once, piece by piece,
// each taking the next piece. Every byte is copied twice (from the file into
// a chunk, from the chunk into the channels), and two cores share that.
// The helper sleeps between reads. A `FileRead` calls it as soon as the file
// is open and it takes each piece as it is added, while the caller is still
// reading the fields between the pairs; `run` joins it.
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

    // Pairs read at once: a chunk that stays in the core's cache while its
    // pairs are spread (results_file_bench BM_ReadAgainstRawRead was best at
    // 512 KiB, against 128 KiB, 256 KiB and 2.5 MiB). A whole attempt is one
    // piece, so the two threads share a file's attempts evenly.
    static constexpr std::size_t kPiecePairs = std::size_t { 64 } << 10;
    // Pieces a read holds for the helper; the caller reads any further one
    // at once.
    static constexpr std::size_t kRoom = 64;

    PairReadTeam();
    ~PairReadTeam();
    PairReadTeam(const PairReadTeam&) = delete;
    PairReadTeam& operator=(const PairReadTeam&) = delete;

    // The pairs of one open file. A read left without `run` (a refused
    // file) stops the helper after its current chunk.
    class FileRead {
    public:
        FileRead(PairReadTeam& team, int fd);
        ~FileRead();
        FileRead(const FileRead&) = delete;
        FileRead& operator=(const FileRead&) = delete;

        void add(const Piece& piece);
        // Every piece added read and spread; `error` holds errno of a ReadError.
        Outcome run(int& error);

    private:
        PairReadTeam& team_;
        bool ran_ = false;
    };

private:
    struct Job {
        int fd = -1;
        std::array<Piece, kRoom> pieces {};
        std::atomic<std::size_t> added { 0 };
        std::atomic<std::size_t> next { 0 };
        // no piece is added any more / the read was left
        std::atomic<bool> closed { false };
        std::atomic<bool> stop { false };
        // the first failure: Outcome and errno
        std::atomic<int> outcome { static_cast<int>(Outcome::Read) };
        std::atomic<int> error { 0 };
    };

    static bool readFully(Job& job, unsigned char* chunk, std::size_t bytes, off_t offset);
    static bool readPiece(Job& job, const Piece& piece, unsigned char* chunk);
    static void work(Job& job, unsigned char* chunk, bool waitForMore);
    void begin(int fd);
    void leave();
    void helperLoop();
    void startHelper();

    Job job_;
    std::unique_ptr<unsigned char[]> ownChunk_;
    std::unique_ptr<unsigned char[]> helperChunk_;
    std::thread helper_;
    bool helperTried_ = false;
    // a new value wakes the helper; kStop ends it
    std::atomic<uint64_t> round_ { 0 };
    // the open read, null between reads
    std::atomic<Job*> open_ { nullptr };
    // the helper is inside a round / inside a read
    std::atomic<bool> helperBusy_ { false };
    std::atomic<bool> helperWorking_ { false };
};

} // namespace qv::results
