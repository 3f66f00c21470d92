#pragma once

#include "core/ByteOrder.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::results {

// Spreads `count` little-endian (force, speed) pairs from `in` into the two
// channels, one pair at a time.
inline void splitPairsOneByOne(
    const unsigned char* in, int32_t* force, int32_t* speed, std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j, in += 8) {
        force[j] = core::getInt32(in);
        speed[j] = core::getInt32(in + 4);
    }
}

// The same as splitPairsOneByOne. This is most of the time of opening a
// file: where the host allows, four pairs go at once with stores that bypass
// the cache (the channels are written whole and read much later), which
// leaves the cache to the file read.
// Fast path: benchmark results_file_bench BM_ReadAndSplitPairs[OneByOne], test PairSplit.*.
inline void splitPairs(const unsigned char* in, int32_t* force, int32_t* speed, std::size_t count)
{
    std::size_t j = 0;
#if defined(__SSE2__)
    // Pairs up to force's first 16-byte boundary go one by one; the SSE2
    // stores then need speed aligned as well.
    while (j < count && reinterpret_cast<std::uintptr_t>(force + j) % 16 != 0)
        ++j;
    splitPairsOneByOne(in, force, speed, j);
    in += 8 * j;
    if (reinterpret_cast<std::uintptr_t>(speed + j) % 16 == 0) {
        for (; j + 4 <= count; j += 4, in += 32) {
            const __m128i a = _mm_shuffle_epi32(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), _MM_SHUFFLE(3, 1, 2, 0));
            const __m128i b
                = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)),
                    _MM_SHUFFLE(3, 1, 2, 0));
            _mm_stream_si128(reinterpret_cast<__m128i*>(force + j), _mm_unpacklo_epi64(a, b));
            _mm_stream_si128(reinterpret_cast<__m128i*>(speed + j), _mm_unpackhi_epi64(a, b));
        }
        _mm_sfence();
    }
#endif
    splitPairsOneByOne(in, force + j, speed + j, count - j);
}

} // namespace qv::results
