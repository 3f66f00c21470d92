#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace kadrix::xml {

inline constexpr std::size_t hugePageSize = 2u << 20;

// Large texts and indexes are written once, front to back: asking for huge
// pages turns thousands of page faults into a few, which is most of the cost
// of loading a large document. A hint only; failures are of no concern.
inline void adviseHugePages(const void* data, std::size_t bytes)
{
    if (bytes < 2 * hugePageSize)
        return;
    auto begin = (reinterpret_cast<std::uintptr_t>(data) + hugePageSize - 1) & ~(hugePageSize - 1);
    auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(hugePageSize - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace kadrix::xml
