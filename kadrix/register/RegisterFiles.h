#pragma once

#include <cstdint>
#include <string_view>

namespace kadrix::reg {

inline constexpr std::u16string_view subjectFileName = u"subject.xml";
inline constexpr std::u16string_view clubFileName = u"kluby.xml";
// The first line of both files, ended by a line feed alone.
inline constexpr std::u16string_view xmlDeclarationLine = u"<?xml version=\"1.0\"?>\n";

// Far beyond what either file holds (ten short fields; a club list of
// thousands of names), so that a sparse or runaway file is refused before
// it is read.
inline constexpr std::uintmax_t maxSubjectFileBytes = std::uintmax_t(1) << 20;
inline constexpr std::uintmax_t maxClubFileBytes = std::uintmax_t(16) << 20;

} // namespace kadrix::reg
