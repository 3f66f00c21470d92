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
    std::array<uint8_t, 4> payload {};

    // Single writer, so plain load+store keeps them cheap and race-free.
    std::atomic<int64_t> framesDecoded { 0 };
    std::atomic<int64_t> framingErrors { 0 }; // runs of dropped bytes
    bool resynchronising = false;

    void count(std::atomic<int64_t>& counter)
    {
        counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
};

// Takes the stream one byte at a time and keeps in step with the frame
// boundaries by the marker bits; each complete pair goes to RouteSample.
// A dropped byte is never taken as the start of a new frame.
inline void DecodeByte(
    FrameDecoder& decoder, core::Workspace& workspace, core::AcquisitionControl& block, uint8_t b)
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

// The reader's inner loop: every byte of one read, in order, with the same
// result as DecodeByte on each. A frame whose four markers are all in place
// is taken in one step; anything else goes byte by byte.
inline void DecodeBytes(FrameDecoder& decoder, core::Workspace& workspace,
    core::AcquisitionControl& block, const uint8_t* bytes, std::size_t count)
{
    // The four markers as one little-endian word.
    constexpr uint32_t kMarkerWord = 0x8040C000u;
    constexpr uint32_t kMarkerWordMask = 0xC0C0C0C0u;
    std::size_t i = 0;
    int64_t frames = 0;
    while (i < count) {
        if (decoder.position == 0 && count - i >= 4) {
            const uint32_t word = uint32_t { bytes[i] } | uint32_t { bytes[i + 1] } << 8
                | uint32_t { bytes[i + 2] } << 16 | uint32_t { bytes[i + 3] } << 24;
            if ((word & kMarkerWordMask) == kMarkerWord) {
                if (decoder.resynchronising)
                    decoder.resynchronising = false;
                ++frames;
                RouteSample(workspace, block,
                    (bytes[i] & kPayloadMask) * 64 + (bytes[i + 1] & kPayloadMask),
                    (bytes[i + 2] & kPayloadMask) * 64 + (bytes[i + 3] & kPayloadMask));
                i += 4;
                continue;
            }
        }
        DecodeByte(decoder, workspace, block, bytes[i]);
        ++i;
    }
    // Whole frames are counted once per call; the counter is for display.
    decoder.framesDecoded.store(
        decoder.framesDecoded.load(std::memory_order_relaxed) + frames, std::memory_order_relaxed);
}

} // namespace qv::link
