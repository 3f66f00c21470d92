/*
 * Reads and writes 16- and 32-bit integers and 32-bit floats as little-endian bytes using shifts,
 * so the result does not depend on the host's byte order. The signed and float forms reuse the
 * 32-bit unsigned pair, going through a conversion or bit_cast.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv::core {

// Little-endian encoding of 16/32-bit values whatever the host's order.

inline void putLE32(unsigned char* out, uint32_t v)
{
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
    out[2] = static_cast<unsigned char>(v >> 16);
    out[3] = static_cast<unsigned char>(v >> 24);
}

inline uint32_t getLE32(const unsigned char* in)
{
    return uint32_t { in[0] } | uint32_t { in[1] } << 8 | uint32_t { in[2] } << 16
        | uint32_t { in[3] } << 24;
}

inline void putLE16(unsigned char* out, uint16_t v)
{
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
}

inline uint16_t getLE16(const unsigned char* in)
{
    // The bytes are promoted to int before shifting. For example, {0x34, 0x12} gives 0x1234.
    return static_cast<uint16_t>(in[0] | in[1] << 8);
}

inline void putInt32(unsigned char* out, int32_t v)
{
    putLE32(out, static_cast<uint32_t>(v));
}
inline int32_t getInt32(const unsigned char* in)
{
    // The conversion wraps modulo 2^32, so the bytes FF FF FF FF give -1.
    return static_cast<int32_t>(getLE32(in));
}
inline void putFloat32(unsigned char* out, float v)
{
    putLE32(out, std::bit_cast<uint32_t>(v));
}
inline float getFloat32(const unsigned char* in)
{
    return std::bit_cast<float>(getLE32(in));
}

} // namespace qv::core
