#include "results/PairSplit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using qv::results::splitPairs;
using qv::results::splitPairsOneByOne;

namespace {

// Two channels in one buffer, as in the sample store, with guard values
// around both so a store outside the pairs shows.
struct Channels {
    static constexpr int32_t kGuard = 0x5A5A5A5A;
    static constexpr std::size_t kRoom = 2048;
    std::vector<int32_t> buffer = std::vector<int32_t>(2 * kRoom, kGuard);

    int32_t* force(std::size_t shift) { return buffer.data() + 4 + shift; }
    int32_t* speed(std::size_t shift) { return buffer.data() + kRoom + 4 + shift; }
};

} // namespace

// Every length around the eight-pair step, every alignment of each channel
// and of the bytes, on random bytes: the same values in the same places.
TEST(PairSplit, SameAsOneByOneAtEveryLengthAndAlignment)
{
    std::mt19937 random(11);
    std::vector<unsigned char> bytes(8 * 1100 + 16);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());

    for (std::size_t count : { 0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 1001 })
        for (std::size_t forceShift = 0; forceShift < 4; ++forceShift)
            for (std::size_t speedShift = 0; speedShift < 4; ++speedShift)
                for (std::size_t byteShift : { 0, 1, 3, 8 }) {
                    SCOPED_TRACE(testing::Message() << count << " pairs, shifts " << forceShift
                                                    << "/" << speedShift << "/" << byteShift);
                    Channels fast;
                    Channels plain;
                    splitPairs(bytes.data() + byteShift, fast.force(forceShift),
                        fast.speed(speedShift), count);
                    splitPairsOneByOne(bytes.data() + byteShift, plain.force(forceShift),
                        plain.speed(speedShift), count);
                    ASSERT_EQ(fast.buffer, plain.buffer);
                }
}
