#pragma once

#include <array>
#include <cstdint>

namespace qv::link {

// One sample pair travels as four bytes; the top two bits of each byte mark
// its place in the frame, the low six bits carry half of a 12-bit channel.
inline constexpr std::array<uint8_t, 4> kFrameMarkers { 0x00, 0xC0, 0x40, 0x80 };
inline constexpr uint8_t kMarkerMask = 0xC0;
inline constexpr uint8_t kPayloadMask = 0x3F;
inline constexpr int kFrameSize = 4;
inline constexpr int32_t kChannelMax = 4095;

// The frame the measuring unit sends for channels ch1 and ch2 (0..4095;
// higher bits are cut off as the unit's 12-bit converter would).
inline std::array<uint8_t, 4> encodeFrame(int32_t ch1, int32_t ch2)
{
    const auto a = static_cast<uint32_t>(ch1) & 0xFFFu;
    const auto b = static_cast<uint32_t>(ch2) & 0xFFFu;
    return { static_cast<uint8_t>(kFrameMarkers[0] | (a >> 6)),
        static_cast<uint8_t>(kFrameMarkers[1] | (a & kPayloadMask)),
        static_cast<uint8_t>(kFrameMarkers[2] | (b >> 6)),
        static_cast<uint8_t>(kFrameMarkers[3] | (b & kPayloadMask)) };
}

} // namespace qv::link
