#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qv::results {

// 8-bit text of a file: kept as it is when it is valid UTF-8, otherwise
// decoded from `legacyCodePage` (an iconv name such as "windows-1250").
// Bytes the code page cannot decode, or every non-ASCII byte when iconv
// does not know the code page, become U+FFFD.
std::string decodeLegacyText(std::string_view bytes, const std::string& legacyCodePage);

// UTF-16LE code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string decodeUtf16le(std::span<const unsigned char> bytes);

} // namespace qv::results
