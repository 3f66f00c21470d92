/*
 * Puts UTF-16 text into NFC and case-folds it through ICU. Both operations go through converted,
 * which sizes the output buffer and retries once when it is too small. On any other ICU failure it
 * returns the input unchanged.
 */
#include "register/UnicodeNames.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace kadrix::reg {

namespace {

// Runs an ICU conversion that writes into a buffer, growing it once when
// it is too short; the text unchanged when ICU refuses it.
template <typename Convert> std::u16string converted(std::u16string_view text, Convert convert)
{
    std::u16string out(text.size() + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = convert(text, out, status);
        // On overflow ICU reports the length it needs, so the second attempt gets a buffer of
        // exactly that size. A second overflow ends the loop, and the input is returned.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status))
            break;
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return std::u16string(text);
}

} // namespace

std::u16string normalForm(std::u16string_view text)
{
    return converted(text, [](std::u16string_view in, std::u16string& out, UErrorCode& status) {
        const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
        if (U_FAILURE(status))
            return int32_t(0);
        return unorm2_normalize(
            nfc, in.data(), int32_t(in.size()), out.data(), int32_t(out.size()), &status);
    });
}

std::u16string caseFolded(std::u16string_view text)
{
    // Folding runs on the NFC form, so precomposed and combining spellings of a name fold alike.
    const std::u16string normal = normalForm(text);
    return converted(normal, [](std::u16string_view in, std::u16string& out, UErrorCode& status) {
        return u_strFoldCase(out.data(), int32_t(out.size()), in.data(), int32_t(in.size()),
            U_FOLD_CASE_DEFAULT, &status);
    });
}

} // namespace kadrix::reg
