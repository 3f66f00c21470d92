/*
 * Converts between UTF-8 bytes and UTF-16 code units by hand, decoding each sequence to one code
 * point and encoding it again on the other side. toWide turns any byte sequence it cannot decode
 * into U+FFFD, and toNarrow turns an unpaired surrogate into "?", so neither function fails on any
 * input. The two anonymous helpers each append one code point, and they are passed only values
 * already checked to lie within range.
 */
#include "register/TextConvert.h"

#include <cstdint>

namespace kadrix::reg {

namespace {

constexpr char32_t replacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Example: U+1F600 becomes 0xF600 after the subtraction. Its top ten bits give 0xD800 +
        // 0x3D = 0xD83D and its low ten bits give 0xDC00 + 0x200 = 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string toWide(std::string_view narrow)
{
    std::u16string out;
    // The output never outgrows this reservation. Each pass consumes at least one byte and emits
    // one unit, and it emits two units only for a valid four-byte sequence.
    out.reserve(narrow.size());
    size_t i = 0;
    while (i < narrow.size()) {
        const auto lead = static_cast<uint8_t>(narrow[i]);
        size_t extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // A byte that cannot start a sequence (a continuation byte, or 0xF8 and above) becomes
            // one U+FFFD and is consumed alone.
            out.push_back(replacement);
            ++i;
            continue;
        }
        size_t n = 1;
        // Stops at the end of the input or at the first byte that is not a continuation byte. That
        // byte is not consumed, so it starts the next sequence.
        for (; n <= extra && i + n < narrow.size(); ++n) {
            const auto next = static_cast<uint8_t>(narrow[i + n]);
            if ((next & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (next & 0x3F);
        }
        const bool complete = n == extra + 1;
        // Rejects truncated sequences, overlong forms (C0 80 decodes to 0, below the minimum of
        // 0x80), values above U+10FFFF and surrogates. All bytes read for a rejected sequence
        // yield one U+FFFD.
        const bool valid
            = complete && cp >= minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        appendUtf16(out, valid ? cp : replacement);
        i += n;
    }
    return out;
}

std::string toNarrow(std::u16string_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00
            && wide[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A lone high or low surrogate has no UTF-8 form.
            out.push_back('?');
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace kadrix::reg
