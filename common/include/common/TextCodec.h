#pragma once

#include <cstddef>
#include <iconv.h>
#include <string_view>

namespace common {

// True when `bytes` is well-formed UTF-8: every sequence complete, no
// overlong form, no surrogate, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The UTF-8 bytes of `c` (at most U+10FFFF) into `out`; returns how many,
// 1 to 4.
std::size_t encodeUtf8(char32_t c, char* out);

// Bytes produced (or needed, without a target) and whether some input had
// to be replaced.
struct Converted {
    std::size_t bytes = 0;
    bool replaced = false;
};

// UTF-16 as UTF-8, a surrogate pair as its one code point and an unpaired
// surrogate as `unpaired`. With a null target only counts; otherwise at
// most `capacity` bytes are written.
Converted utf16ToUtf8(
    std::u16string_view text, char32_t unpaired, char* target, std::size_t capacity);

// One iconv conversion between two encodings named as iconv names them.
class Iconv {
public:
    Iconv(const char* to, const char* from);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // False when iconv does not know one of the two names.
    bool valid() const;

    // All of `input`. What cannot be converted (a byte the source does not
    // define, a character the target lacks, a sequence cut at the end) is
    // skipped one input unit of `unitSize` bytes at a time (with 2, a
    // native UTF-16 surrogate pair as one) and `replacement` stands for it.
    // With a null target only counts; otherwise at most `capacity` bytes
    // are written.
    Converted convert(std::string_view input, std::size_t unitSize, std::string_view replacement,
        char* target, std::size_t capacity);

private:
    iconv_t cd_;
};

} // namespace common
