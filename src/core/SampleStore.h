#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace qv::core {

// Ten slots of raw sample pairs. Slot s holds channel 1 (force) at
// positions 0..60999 and channel 2 (speed) at 61000..121999. Allocated once;
// recording never allocates.
class SampleStore {
public:
    static constexpr int kSlots = 10;
    static constexpr int kChannelLength = 61000;
    static constexpr int kSlotLength = 2 * kChannelLength;
    static constexpr std::size_t kTotalLength = std::size_t { kSlots } * kSlotLength;

    // calloc hands out the kernel's zero pages instead of writing 4.9 MB of
    // zeros at start (app_command_latency_bench BM_Start/program).
    SampleStore()
        : data_(static_cast<int32_t*>(std::calloc(kTotalLength, sizeof(int32_t))))
    {
        if (!data_)
            throw std::bad_alloc();
    }

    int32_t* data() { return data_.get(); }
    const int32_t* data() const { return data_.get(); }

    int32_t* force(int slot) { return data_.get() + std::size_t(slot) * kSlotLength; }
    const int32_t* force(int slot) const { return data_.get() + std::size_t(slot) * kSlotLength; }
    int32_t* speed(int slot) { return force(slot) + kChannelLength; }
    const int32_t* speed(int slot) const { return force(slot) + kChannelLength; }

    void clear() { std::fill_n(data_.get(), kTotalLength, 0); }

private:
    struct Free {
        void operator()(int32_t* p) const { std::free(p); }
    };
    std::unique_ptr<int32_t[], Free> data_;
};

} // namespace qv::core
