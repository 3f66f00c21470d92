#pragma once

#include "core/ByteOrder.h"

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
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

#if defined(__x86_64__)
// Eight pairs at a time while eight are left; returns how many it spread.
__attribute__((target("avx2"))) inline std::size_t splitPairsAvx2(
    const unsigned char* in, int32_t* force, int32_t* speed, std::size_t count)
{
    // Four pairs become their four forces, then their four speeds.
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    std::size_t j = 0;
    for (; j + 8 <= count; j += 8, in += 64) {
        const __m256i a = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), order);
        const __m256i b = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)), order);
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(force + j), _mm256_permute2x128_si256(a, b, 0x20));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(speed + j), _mm256_permute2x128_si256(a, b, 0x31));
    }
    return j;
}
#endif

// The same as splitPairsOneByOne. This is most of the time of opening a
// file, so a processor with AVX2 spreads eight pairs at once.
// Fast path: benchmark results_file_bench BM_ReadAndSplitPairs[OneByOne], test PairSplit.*.
inline void splitPairs(const unsigned char* in, int32_t* force, int32_t* speed, std::size_t count)
{
    std::size_t j = 0;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        j = splitPairsAvx2(in, force, speed, count);
#endif
    splitPairsOneByOne(in + 8 * j, force + j, speed + j, count - j);
}

} // namespace qv::results
