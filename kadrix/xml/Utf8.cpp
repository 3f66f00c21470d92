/*
 * Converts between UTF-8, UTF-16 and 32-bit code units. utf8ToUtf16 and the Sink-based conversions
 * count every unit they produce but write only those that fit, so a null target yields the size to
 * allocate. nextCodePoint accepts only well-formed UTF-8 and turns each ill-formed maximal subpart
 * into one replacement. utf8ToUtf16 runs an eight-byte ASCII path and inline two-byte decoding
 * ahead of it. fromUtf8 and toUtf8 call twice: once to size, then to fill a string of exactly that
 * size.
 */
#include "xml/XmlEncoding.h"

#include "common/TextCodec.h"

#include <cstring>

namespace kadrix::xml {

namespace {

// Collects output units: counts always, writes while there is room.
template <typename T> struct Sink {
    T* target;
    std::size_t capacity;
    std::size_t count = 0;

    void put(T unit)
    {
        // With a null target nothing is written, and count ends as the number of units the caller
        // must allocate.
        if (target != nullptr && count < capacity)
            target[count] = unit;
        ++count;
    }
};

bool isContinuation(unsigned char b)
{
    // Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
    return (b & 0xC0) == 0x80;
}

// The top bit of each of eight bytes: a word that ANDs to zero holds only ASCII bytes, whatever
// the byte order.
constexpr std::uint64_t highBits = 0x8080808080808080ull;

// One code point from a well-formed UTF-8 sequence at s[i]; advances i.
// Returns 0xFFFFFFFF for anything else and advances past the longest start
// of a well-formed sequence there (at least one byte), so that each such
// maximal subpart becomes one replacement, as Unicode recommends.
char32_t nextCodePoint(const unsigned char* s, std::size_t n, std::size_t& i)
{
    const unsigned char b = s[i];
    // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which
    // take one byte.
    if (b >= 0xC2 && b <= 0xDF && i + 1 < n && isContinuation(s[i + 1])) {
        char32_t c = (b & 0x1Fu) << 6 | (s[i + 1] & 0x3Fu);
        i += 2;
        return c;
    }
    if (b >= 0xE0 && b <= 0xEF && i + 2 < n && isContinuation(s[i + 1])
        && isContinuation(s[i + 2])) {
        char32_t c = (b & 0x0Fu) << 12 | (s[i + 1] & 0x3Fu) << 6 | (s[i + 2] & 0x3Fu);
        // Values below 0x800 are overlong and 0xD800 to 0xDFFF are surrogates, so both fall
        // through to the failure path; E0 80 80 decodes to 0 and is rejected.
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            i += 3;
            return c;
        }
    }
    if (b >= 0xF0 && b <= 0xF4 && i + 3 < n && isContinuation(s[i + 1]) && isContinuation(s[i + 2])
        && isContinuation(s[i + 3])) {
        char32_t c = (b & 0x07u) << 18 | (s[i + 1] & 0x3Fu) << 12 | (s[i + 2] & 0x3Fu) << 6
            | (s[i + 3] & 0x3Fu);
        // F4 90 80 80 gives 0x110000 and is rejected here.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            i += 4;
            return c;
        }
    }
    // E2 82 followed by "A" takes two bytes for one replacement, while E0 80 takes only the E0,
    // since 80 is below E0's low bound of A0. taken stops one short of the full length, because a
    // complete sequence would have been accepted above.
    std::size_t taken = 1;
    if (b >= 0xE0 && b <= 0xF4) {
        // The second byte's range excludes overlong forms, surrogates and
        // code points past U+10FFFF.
        const unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
        const std::size_t length = b < 0xF0 ? 3 : 4;
        if (i + 1 < n && s[i + 1] >= low && s[i + 1] <= high) {
            taken = 2;
            while (taken + 1 < length && i + taken < n && isContinuation(s[i + taken]))
                ++taken;
        }
    }
    i += taken;
    return 0xFFFFFFFF;
}

void putUtf8(Sink<char>& sink, char32_t c)
{
    char bytes[4];
    const std::size_t count = common::encodeUtf8(c, bytes);
    for (std::size_t k = 0; k < count; ++k)
        sink.put(bytes[k]);
}

} // namespace

Conversion utf8ToUtf16(std::string_view bytes, char16_t* target, std::size_t capacity)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < n) {
        // Runs of ASCII go eight bytes at a time.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & highBits) == 0) {
                // The eight units are written only when all of them fit, and o grows either way,
                // so the count stays exact.
                if (target != nullptr && o + 8 <= capacity) {
                    for (int k = 0; k < 8; ++k)
                        target[o + static_cast<std::size_t>(k)]
                            = s[i + static_cast<std::size_t>(k)];
                }
                o += 8;
                i += 8;
                continue;
            }
        }
        char32_t c = s[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < n && isContinuation(s[i + 1])) {
            // Two-byte sequences (accented Latin letters) are the common case.
            c = (c & 0x1Fu) << 6 | (s[i + 1] & 0x3Fu);
            i += 2;
        } else {
            c = nextCodePoint(s, n, i);
            if (c == 0xFFFFFFFF)
                c = 0xFFFD;
        }
        if (c < 0x10000) {
            if (target != nullptr && o < capacity)
                target[o] = static_cast<char16_t>(c);
            ++o;
        } else {
            // U+1F600 gives 0xF600 >> 10 = 0x3D, so 0xD83D, and 0xF600 & 0x3FF = 0x200, so 0xDE00.
            // Both units are written only when both fit.
            if (target != nullptr && o + 2 <= capacity) {
                target[o] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                target[o + 1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            o += 2;
        }
    }
    // The flag stays false even when bytes were replaced.
    return { o, false };
}

Conversion utf16ToUtf8(std::u16string_view text, char* target, std::size_t capacity)
{
    // The byte count and the replaced flag of common::utf16ToUtf8, called with '?' as the
    // substitute, map onto Conversion.
    const common::Converted converted = common::utf16ToUtf8(text, U'?', target, capacity);
    return { converted.bytes, converted.replaced };
}

Conversion utf16ToUnits32(std::u16string_view text, char32_t* target, std::size_t capacity)
{
    Sink<char32_t> sink { target, capacity };
    bool loss = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate unit with a successor is combined with it arithmetically: D83D DE00
            // gives 0x1F600. char32_t arithmetic wraps, and the mask keeps any result within 21
            // bits.
            if (i + 1 < text.size()) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                c &= 0x1FFFFF;
                ++i;
            } else {
                // A surrogate as the last unit has nothing to pair with.
                c = U'?';
                loss = true;
            }
        }
        sink.put(c);
    }
    return { sink.count, loss };
}

Conversion units32ToUtf16(std::u32string_view units, char16_t* target, std::size_t capacity)
{
    Sink<char16_t> sink { target, capacity };
    bool loss = false;
    for (char32_t c : units) {
        // Values above 0x10FFFF have no UTF-16 form; values below 0x10000, surrogate values
        // included, pass as one unit.
        if (c > 0x10FFFF) {
            sink.put(u'?');
            loss = true;
        } else if (c < 0x10000) {
            sink.put(static_cast<char16_t>(c));
        } else {
            sink.put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            sink.put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return { sink.count, loss };
}

Conversion units32ToUtf8(std::u32string_view units, char* target, std::size_t capacity)
{
    Sink<char> sink { target, capacity };
    bool loss = false;
    for (char32_t c : units) {
        if (c > 0x10FFFF) {
            c = U'?';
            loss = true;
        }
        putUtf8(sink, c);
    }
    return { sink.count, loss };
}

Conversion utf8ToUnits32(std::string_view bytes, char32_t* target, std::size_t capacity)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    Sink<char32_t> sink { target, capacity };
    bool loss = false;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = s[i];
        // Unlike utf8ToUtf16, this has no fast path: every non-ASCII byte goes through
        // nextCodePoint, and a failure sets the loss flag.
        if (c < 0x80) {
            ++i;
        } else {
            c = nextCodePoint(s, bytes.size(), i);
            if (c == 0xFFFFFFFF) {
                c = U'?';
                loss = true;
            }
        }
        sink.put(c);
    }
    return { sink.count, loss };
}

std::u16string fromUtf8(std::string_view bytes)
{
    // The first call has a null target and only counts, so the string is exactly the size the
    // second call fills.
    std::u16string text(utf8ToUtf16(bytes, nullptr, 0).units, u'\0');
    utf8ToUtf16(bytes, text.data(), text.size());
    return text;
}

std::string toUtf8(std::u16string_view text)
{
    // The same two calls, with the string sized by the byte count the first call returns.
    std::string bytes(utf16ToUtf8(text, nullptr, 0).units, '\0');
    utf16ToUtf8(text, bytes.data(), bytes.size());
    return bytes;
}

} // namespace kadrix::xml
