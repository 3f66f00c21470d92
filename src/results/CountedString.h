#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::results {

// Length prefix of a counted string: one byte below 255, 0xFF and a
// uint16 below 65534, else 0xFF, 0xFFFF and a uint32.
std::size_t countedStringPrefixSize(std::size_t length);

// Writes prefix and characters at `out`; returns the end.
unsigned char* putCountedString(unsigned char* out, std::string_view text);

// Prefix value 0xFFFE after 0xFF: a string of 16-bit units follows.
inline constexpr uint16_t kWidePrefixMark = 0xFFFE;

} // namespace qv::results
