#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kadrix::xml {

// A whole number in decimal digits, "-" before a negative one.
std::u16string decimalText(std::int64_t value);

// Appends the text with "<", "&", ">" (and for attributes also "'" and '"')
// written as references.
void appendEscaped(std::u16string& out, std::u16string_view text, bool attribute);

// Appends the text with character references replaced by their characters:
// "&#N;", "&#xH;" and the HTML 4.01 entities plus "apos". A reference that is
// not understood stays as it is.
void appendUnescaped(std::u16string& out, std::u16string_view text);

// Code point of a named entity (case-sensitive), 0 when unknown.
char32_t entityCodePoint(std::u16string_view name);

} // namespace kadrix::xml
