#pragma once

#include <string_view>

namespace kadrix::xml {

inline char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Equal names: same length and characters, ASCII letters folded when asked.
inline bool tagNamesEqual(std::u16string_view a, std::u16string_view b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    if (!ignoreCase)
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace kadrix::xml
