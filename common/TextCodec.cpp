/*
 * Validates and encodes UTF-8, turns UTF-16 into UTF-8, and converts between other encodings
 * through iconv, replacing what cannot be converted. Both converters write through Sink, which
 * copies output only while it fits the caller's buffer but counts every byte, so a null target or
 * a short buffer still yields the full size needed. utf16ToUtf8 builds each code point's bytes
 * with encodeUtf8. Iconv opens its descriptor in the constructor and closes it in the destructor
 * only when the open succeeded.
 */
#include "common/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace common {

namespace {

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Writes while there is room, counts always.
struct Sink {
    char* target;
    std::size_t capacity;
    std::size_t count = 0;

    // A piece that would pass capacity is skipped whole, never written in part, yet count still
    // grows, so a count above capacity shows the output was cut: capacity 5, count 4, n 2 copies
    // nothing and leaves count 6.
    void put(const char* bytes, std::size_t n)
    {
        if (target != nullptr && count + n <= capacity)
            std::memcpy(target + count, bytes, n);
        count += n;
    }
};

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        char32_t c;
        char32_t lowest;
        // The lead byte's high bits give the sequence length; a stray continuation byte (0x80 to
        // 0xBF) or a lead of 0xF8 or more falls to the else branch and fails.
        if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, lowest = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, lowest = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        // Fails when fewer than `extra` bytes follow the lead, tested without computing i + extra:
        // n 3, i 1, extra 2 gives 2 <= 2, since only one byte follows.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if (!isContinuation(t))
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        // `lowest` rejects overlong forms: C0 80 decodes to 0, below 0x80. F4 90 80 80 decodes to
        // 0x110000, above the limit.
        if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::size_t encodeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

Converted utf16ToUtf8(
    std::u16string_view text, char32_t unpaired, char* target, std::size_t capacity)
{
    Sink sink { target, capacity };
    bool replaced = false;
    char bytes[4];
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = unpaired;
            replaced = true;
        }
        // Encoding into the local array first lets Sink decide whether the whole sequence fits.
        sink.put(bytes, encodeUtf8(c, bytes));
    }
    return { sink.count, replaced };
}

Iconv::Iconv(const char* to, const char* from)
    : cd_(::iconv_open(to, from))
{
}

Iconv::~Iconv()
{
    if (valid())
        ::iconv_close(cd_);
}

bool Iconv::valid() const
{
    return cd_ != reinterpret_cast<iconv_t>(-1);
}

Converted Iconv::convert(std::string_view input, std::size_t unitSize, std::string_view replacement,
    char* target, std::size_t capacity)
{
    Sink sink { target, capacity };
    bool replaced = false;
    // Once the target has no room, the rest is only counted, in scratch.
    bool full = target == nullptr;
    char scratch[4096];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool flushing = false;
    for (;;) {
        // Once set, full stays set, so output after the first shortfall only counts into scratch
        // and is never written to the target.
        full = full || sink.count >= capacity;
        char* out = full ? scratch : target + sink.count;
        std::size_t outLeft = full ? sizeof scratch : capacity - sink.count;
        const std::size_t room = outLeft;
        // With all input taken, one more call ends a stateful encoding.
        const std::size_t result = flushing ? ::iconv(cd_, nullptr, nullptr, &out, &outLeft)
                                            : ::iconv(cd_, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        // room - outLeft is what this call produced, in the target or in scratch.
        sink.count += room - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            if (flushing)
                break;
            // The flushing pass runs only after a successful call has consumed all input; its own
            // success ends the loop.
            flushing = inLeft == 0;
            continue;
        }
        // E2BIG means the output space ran out; the next pass goes to scratch and picks up where
        // iconv stopped.
        if (error == E2BIG) {
            full = true;
            continue;
        }
        replaced = true;
        sink.put(replacement.data(), replacement.size());
        std::size_t skip = unitSize;
        // With 2-byte units, a high surrogate is skipped together with the unit after it.
        if (unitSize == 2 && inLeft >= 4) {
            char16_t unit;
            std::memcpy(&unit, in, 2);
            if (isHighSurrogate(unit))
                skip = 4;
        }
        // The minimum keeps a unit cut short at the end from stepping past the input; the reset
        // that follows clears any shift state before conversion resumes.
        skip = std::min(skip, inLeft);
        in += skip;
        inLeft -= skip;
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // The reset before returning leaves the descriptor in its initial state for the next convert.
    return { sink.count, replaced };
}

} // namespace common
