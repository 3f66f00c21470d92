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
    bool resynchronising = false; // inside a run of dropped bytes

    // Single writer, so plain load+store keeps them cheap and race-free.
    std::atomic<int64_t> framesDecoded { 0 };
    std::atomic<int64_t> framingErrors { 0 }; // runs of dropped bytes
};

// Decodes `count` bytes in order, handing each complete pair to `route`.
// A byte whose marker is not the one expected is dropped and resets the
// position; it is never taken as the start of a new frame. At a frame
// boundary a frame whose four markers are all in place is taken in one step,
// which is the same as taking its bytes one by one.
// Fast path: bench DecodeAndRoute vs DecodeByteByByte, test FrameDecoder.noisyStreamInAnyReads.
template <class Route>
inline void decodeInto(FrameDecoder& decoder, const uint8_t* bytes, std::size_t count, Route& route)
{
    // The four markers as one little-endian word.
    constexpr uint32_t kMarkerWord = 0x8040C000u;
    constexpr uint32_t kMarkerWordMask = 0xC0C0C0C0u;

    int32_t position = decoder.position;
    std::array<uint8_t, 4> payload = decoder.payload;
    bool resynchronising = decoder.resynchronising;
    int64_t frames = 0;
    int64_t errors = 0;

    std::size_t i = 0;
    while (i < count) {
        if (position == 0) {
            while (count - i >= 4) {
                const uint32_t word = uint32_t { bytes[i] } | uint32_t { bytes[i + 1] } << 8
                    | uint32_t { bytes[i + 2] } << 16 | uint32_t { bytes[i + 3] } << 24;
                if ((word & kMarkerWordMask) != kMarkerWord)
                    break;
                resynchronising = false;
                ++frames;
                route((bytes[i] & kPayloadMask) * 64 + (bytes[i + 1] & kPayloadMask),
                    (bytes[i + 2] & kPayloadMask) * 64 + (bytes[i + 3] & kPayloadMask));
                i += 4;
            }
            if (i == count)
                break;
        }
        const uint8_t b = bytes[i++];
        if ((b & kMarkerMask) != kFrameMarkers[static_cast<std::size_t>(position)]) {
            position = 0;
            if (!resynchronising) {
                resynchronising = true;
                ++errors;
            }
            continue;
        }
        resynchronising = false;
        payload[static_cast<std::size_t>(position)] = b & kPayloadMask;
        if (position < 3) {
            ++position;
            continue;
        }
        position = 0;
        ++frames;
        route(payload[0] * 64 + payload[1], payload[2] * 64 + payload[3]);
    }

    decoder.position = position;
    decoder.payload = payload;
    decoder.resynchronising = resynchronising;
    if (frames != 0)
        decoder.framesDecoded.store(decoder.framesDecoded.load(std::memory_order_relaxed) + frames,
            std::memory_order_relaxed);
    if (errors != 0)
        decoder.framingErrors.store(decoder.framingErrors.load(std::memory_order_relaxed) + errors,
            std::memory_order_relaxed);
}

// Takes one byte of the stream; each complete pair goes to RouteSample.
inline void DecodeByte(
    FrameDecoder& decoder, core::Workspace& workspace, core::AcquisitionControl& block, uint8_t b)
{
    auto route = [&](int32_t ch1, int32_t ch2) { RouteSample(workspace, block, ch1, ch2); };
    decodeInto(decoder, &b, 1, route);
}

// The reader's inner loop: every byte of one read, in order, with the same
// result as DecodeByte on each.
inline void DecodeBytes(FrameDecoder& decoder, core::Workspace& workspace,
    core::AcquisitionControl& block, const uint8_t* bytes, std::size_t count)
{
    SampleRouter route(workspace, block);
    decodeInto(decoder, bytes, count, route);
}

} // namespace qv::link
