#include "results/PairReadTeam.h"
#include "results/PairSplit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

using qv::results::PairReadTeam;

namespace {

// A file of random pairs and the channels its pieces go to.
struct PairFile {
    std::filesystem::path path;
    std::vector<unsigned char> bytes;
    int fd = -1;

    explicit PairFile(std::size_t pairs)
        : bytes(8 * pairs)
    {
        std::mt19937 random(3);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(random());
        char name[] = "/tmp/qv-pairs-XXXXXX";
        fd = ::mkstemp(name);
        path = name;
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ~PairFile()
    {
        ::close(fd);
        std::filesystem::remove(path);
    }
};

// Pieces of at most `step` pairs over `pairs` pairs from byte `from`, as the
// reader cuts them.
std::vector<PairReadTeam::Piece> piecesOf(
    std::size_t from, std::size_t pairs, std::size_t step, int32_t* force, int32_t* speed)
{
    std::vector<PairReadTeam::Piece> pieces;
    for (std::size_t done = 0; done < pairs; done += step) {
        const std::size_t k = std::min(step, pairs - done);
        pieces.push_back({ static_cast<off_t>(from + 8 * done), k, force + done, speed + done });
    }
    return pieces;
}

// Adds the pieces to a read of `fd` and runs it.
PairReadTeam::Outcome readPieces(
    PairReadTeam& team, int fd, const std::vector<PairReadTeam::Piece>& pieces, int& error)
{
    PairReadTeam::FileRead read(team, fd);
    for (const auto& piece : pieces)
        read.add(piece);
    return read.run(error);
}

} // namespace

// Many reads with one team, pieces of every size up to the largest and more
// pieces than a read holds, reads left half way between them: the channels
// hold what the one-by-one split gives.
TEST(PairReadTeam, SameAsOneByOneOverManyReads)
{
    const std::size_t pairs = 3 * PairReadTeam::kPiecePairs + 777;
    PairFile file(pairs + 1);
    std::vector<int32_t> force(pairs);
    std::vector<int32_t> speed(pairs);
    std::vector<int32_t> expectedForce(pairs);
    std::vector<int32_t> expectedSpeed(pairs);
    qv::results::splitPairsOneByOne(
        file.bytes.data() + 8, expectedForce.data(), expectedSpeed.data(), pairs);

    PairReadTeam team;
    for (int read = 0; read < 40; ++read) {
        SCOPED_TRACE(read);
        const std::size_t step = read % 2 ? PairReadTeam::kPiecePairs : 1 + 997 * read;
        if (read % 3 == 2) {
            // a refused file: pieces added, the read left without running it
            PairReadTeam::FileRead left(team, file.fd);
            for (const auto& piece : piecesOf(8, pairs, step, force.data(), speed.data()))
                left.add(piece);
        }
        std::fill(force.begin(), force.end(), 0);
        std::fill(speed.begin(), speed.end(), 0);
        int error = -1;
        ASSERT_EQ(
            readPieces(team, file.fd, piecesOf(8, pairs, step, force.data(), speed.data()), error),
            PairReadTeam::Outcome::Read);
        EXPECT_EQ(error, 0);
        ASSERT_EQ(force, expectedForce);
        ASSERT_EQ(speed, expectedSpeed);
    }
    // called and sent back with nothing to read
    for (int k = 0; k < 20; ++k)
        const PairReadTeam::FileRead read(team, file.fd);
}

// A piece past the file's end (the file shrank after its size was taken)
// and a descriptor that cannot be read.
TEST(PairReadTeam, ReportsTheEndAndReadErrors)
{
    const std::size_t pairs = 2 * PairReadTeam::kPiecePairs;
    PairFile file(pairs);
    std::vector<int32_t> force(pairs + 50);
    std::vector<int32_t> speed(pairs + 50);
    PairReadTeam team;
    int error = 0;
    EXPECT_EQ(
        readPieces(team, file.fd, piecesOf(0, pairs + 50, 4096, force.data(), speed.data()), error),
        PairReadTeam::Outcome::PastEnd);

    const int folder = ::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(readPieces(team, folder, piecesOf(0, pairs, 4096, force.data(), speed.data()), error),
        PairReadTeam::Outcome::ReadError);
    EXPECT_EQ(error, EISDIR);
    ::close(folder);

    // and the team reads the next file as before
    EXPECT_EQ(
        readPieces(team, file.fd, piecesOf(0, pairs, 4096, force.data(), speed.data()), error),
        PairReadTeam::Outcome::Read);
}
