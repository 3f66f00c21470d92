#pragma once

#include <cstdint>

namespace kadrix::xml {

// Bits of a document's options word.
inline constexpr std::uint32_t optionUtf16LittleEndian = 0x01; // set by reading, used by writing
inline constexpr std::uint32_t optionUtf8Mark = 0x04; // set by reading, used by writing
inline constexpr std::uint32_t optionIgnoreCase = 0x08; // tag names compared ignoring ASCII case
inline constexpr std::uint32_t optionAppend = 0x40; // saveFile appends instead of replacing
inline constexpr std::uint32_t optionUtf16BigEndian = 0x80; // set by reading, used by writing

} // namespace kadrix::xml
