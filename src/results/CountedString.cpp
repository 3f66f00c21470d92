/*
 * Writes a text as a length prefix followed by its bytes. The prefix takes one, three or seven
 * bytes, whichever the length needs.
 */
#include "CountedString.h"

#include "core/ByteOrder.h"

#include <cstring>

namespace qv::results {

std::size_t countedStringPrefixSize(std::size_t length)
{
    if (length < 0xFF)
        return 1;
    // Lengths stop below 0xFFFE because, after 0xFF, the word 0xFFFE marks a wide string and
    // 0xFFFF marks a 32-bit length.
    if (length < 0xFFFE)
        return 3;
    return 7;
}

unsigned char* putCountedString(unsigned char* out, std::string_view text)
{
    const std::size_t length = text.size();
    if (length < 0xFF) {
        *out++ = static_cast<unsigned char>(length);
    } else if (length < 0xFFFE) {
        *out++ = 0xFF;
        core::putLE16(out, static_cast<uint16_t>(length));
        out += 2;
    } else {
        *out++ = 0xFF;
        core::putLE16(out, 0xFFFF);
        core::putLE32(out + 2, static_cast<uint32_t>(length));
        out += 6;
    }
    if (length > 0)
        std::memcpy(out, text.data(), length);
    return out + length;
}

} // namespace qv::results
