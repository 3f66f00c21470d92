#pragma once

#include "FrameFormat.h"
#include "SampleRouter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qv::link {

// Decoder state. It persists across calls and across acquisitions. Only the
// reader thread writes it; the counters may be read from any thread.
struct FrameDecoder {
    int32_t position = 0; // position the next byte must have, 0..3
    std::array<uint8_t, 4> payload{};

    // Single writer, so plain load+store keeps them cheap and race-free.
    std::atomic<int64_t> framesDecoded{0};
    std::atomic<int64_t> framingErrors{0}; // runs of dropped bytes
    bool resynchronising = false;

    void count(std::atomic<int64_t>& counter)
    {
        counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
};

// Takes the stream one byte at a time and keeps in step with the frame
// boundaries by the marker bits; each complete pair goes to RouteSample.
// A dropped byte is never taken as the start of a new frame.
inline void DecodeByte(FrameDecoder& decoder, core::Workspace& workspace,
                       core::AcquisitionControl& block, uint8_t b)
{
    const int32_t position = decoder.position;
    if ((b & kMarkerMask) != kFrameMarkers[static_cast<std::size_t>(position)]) {
        decoder.position = 0;
        if (!decoder.resynchronising) {
            decoder.resynchronising = true;
            decoder.count(decoder.framingErrors);
        }
        return;
    }
    decoder.resynchronising = false;
    decoder.payload[static_cast<std::size_t>(position)] = b & kPayloadMask;
    if (position < 3) {
        decoder.position = position + 1;
        return;
    }
    decoder.position = 0;
    decoder.count(decoder.framesDecoded);
    const int32_t ch1 = decoder.payload[0] * 64 + decoder.payload[1];
    const int32_t ch2 = decoder.payload[2] * 64 + decoder.payload[3];
    RouteSample(workspace, block, ch1, ch2);
}

// The reader's inner loop: every byte of one read, in order.
inline void DecodeBytes(FrameDecoder& decoder, core::Workspace& workspace,
                        core::AcquisitionControl& block, const uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        DecodeByte(decoder, workspace, block, bytes[i]);
}

} // namespace qv::link
