#pragma once

#include <string_view>

namespace kadrix::reg {

inline constexpr std::u16string_view subjectFileName = u"subject.xml";
inline constexpr std::u16string_view clubFileName = u"kluby.xml";
// The first line of both files, ended by a line feed alone.
inline constexpr std::u16string_view xmlDeclarationLine = u"<?xml version=\"1.0\"?>\n";

} // namespace kadrix::reg
