#pragma once

#include <string_view>

namespace kadrix::xml {

// Folds only the letters A-Z; every other character, an accented capital
// included, has to match exactly.
inline char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

inline bool startsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldAscii(text[i]) != foldAscii(prefix[i]))
            return false;
    }
    return true;
}

inline bool equalIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && startsWithIgnoringAsciiCase(a, b);
}

// Equal names: same length and characters, ASCII letters folded when asked.
inline bool tagNamesEqual(std::u16string_view a, std::u16string_view b, bool ignoreCase)
{
    return ignoreCase ? equalIgnoringAsciiCase(a, b) : a == b;
}

} // namespace kadrix::xml
