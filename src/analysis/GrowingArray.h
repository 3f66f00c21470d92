#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

namespace qv::analysis {

// An array of samples that grows as a stream brings them and is never
// cleared first: zeroing each attempt's arrays took 6 % of analysis_bench.
template <typename T> class GrowingArray {
public:
    // Room for `size` elements; the first `used` stay as they were.
    void makeRoom(std::size_t size, std::size_t used)
    {
        if (size <= capacity_)
            return;
        const std::size_t capacity = std::max(size, 2 * capacity_);
        auto bigger = std::make_unique_for_overwrite<T[]>(capacity);
        std::copy_n(data_.get(), std::min(used, capacity_), bigger.get());
        data_ = std::move(bigger);
        capacity_ = capacity;
    }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t capacity_ = 0;
};

} // namespace qv::analysis
